// The plot's picture on the clipboard as a user copies it: Ctrl+C on the
// main window puts a bitmap of the plot control there, pixel for pixel what
// the window shows, whether or not the window lies on the screen.
#include <gtest/gtest.h>

#include <optional>

#include "driver.h"
#include "res/resource.h"
#include "running_program.h"

namespace {

// The module ends the run by itself after three half buffers; the plot
// keeps the last picture, so copies and captures all see the same.
struct KeptPicture : e2e::RunningProgram {
    KeptPicture() : RunningProgram("ch0=sine,50,1.5,0,0.05;stop_after=3") {
        if (dialog == nullptr) return;
        EXPECT_EQ(Press(IDC_START), driver::Outcome::Handled);
        EXPECT_TRUE(driver::WaitUntil([&] { return Reported("clears") >= 1; }));
        EXPECT_TRUE(WaitForTraces());
    }
    // Ctrl+C, and the bitmap that it put on the clipboard.
    std::optional<driver::Capture> CopyPicture() {
        EXPECT_TRUE(driver::ClearClipboard());
        EXPECT_TRUE(driver::PressChord(dialog, {VK_CONTROL, 'C'}));
        std::optional<driver::Capture> copied;
        EXPECT_TRUE(driver::WaitUntil([&] { return (copied = driver::ClipboardBitmap()).has_value(); }))
            << "nothing on the clipboard";
        return copied;
    }
};

void ExpectSamePicture(const driver::Capture& expected, const driver::Capture& copied) {
    ASSERT_EQ(expected.width, copied.width);
    ASSERT_EQ(expected.height, copied.height);
    if (expected.pixels == copied.pixels) return;
    ADD_FAILURE() << e2e::Difference(expected, copied);
    driver::SaveCapture(expected, "expected");
    driver::SaveCapture(copied, "copied");
}

TEST(CopyPicture, CtrlCCopiesThePlotAsShown) {
    KeptPicture app;
    ASSERT_NE(app.dialog, nullptr);
    const std::optional<driver::Capture> copied = app.CopyPicture();
    ASSERT_TRUE(copied.has_value());
    ExpectSamePicture(driver::CapturePlot(app.dialog), *copied);
}

// With the window moved half off the screen's right edge, the copy is
// still the whole picture that the window showed on the screen, not the
// screen's black beyond its edge.
TEST(CopyPicture, AWindowHalfOffTheScreenCopiesTheWholePicture) {
    KeptPicture app;
    ASSERT_NE(app.dialog, nullptr);
    const driver::Capture onScreen = driver::CapturePlot(app.dialog);

    RECT window{};
    ASSERT_TRUE(GetWindowRect(app.dialog, &window));
    const int left = GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left) / 2;
    ASSERT_TRUE(SetWindowPos(app.dialog, nullptr, left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    RECT plot{};
    ASSERT_TRUE(GetWindowRect(app.Control(IDC_PLOT), &plot));
    ASSERT_GT(plot.right, GetSystemMetrics(SM_CXSCREEN)) << "the plot did not reach beyond the screen's edge";
    ASSERT_TRUE(driver::WaitUntilPainted(app.dialog));

    const std::optional<driver::Capture> copied = app.CopyPicture();
    ASSERT_TRUE(copied.has_value());
    ExpectSamePicture(onScreen, *copied);
}

}  // namespace
