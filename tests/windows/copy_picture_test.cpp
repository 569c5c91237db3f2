// The plot's picture on the clipboard as a user copies it: Ctrl+C on the
// main window puts a bitmap of the plot control there, pixel for pixel what
// the window shows.
#include <gtest/gtest.h>

#include <optional>

#include "driver.h"
#include "res/resource.h"
#include "running_program.h"

namespace {

TEST(CopyPicture, CtrlCCopiesThePlotAsShown) {
    // The module ends the run by itself after three half buffers; the plot
    // keeps the last picture, so the copy and the capture see the same.
    e2e::RunningProgram app("ch0=sine,50,1.5,0,0.05;stop_after=3");
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(driver::ClearClipboard());
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("clears") >= 1; }));
    ASSERT_TRUE(app.WaitForTraces());

    ASSERT_TRUE(driver::PressChord(app.dialog, {VK_CONTROL, 'C'}));
    std::optional<driver::Capture> copied;
    ASSERT_TRUE(driver::WaitUntil([&] {
        copied = driver::ClipboardBitmap();
        return copied.has_value();
    }));
    const driver::Capture shown = driver::CapturePlot(app.dialog);
    ASSERT_EQ(shown.width, copied->width);
    ASSERT_EQ(shown.height, copied->height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i) differing += shown.pixels[i] != copied->pixels[i];
    EXPECT_EQ(0u, differing);
    if (differing) {
        driver::SaveCapture(shown, "shown");
        driver::SaveCapture(*copied, "copied");
    }
}

}  // namespace
