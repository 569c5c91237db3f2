// The value axis's scale on the screen, chosen from the plot's Scale
// submenu as a user chooses it: a fixed span narrower than the signal
// relabels the axis and draws the trace along the data area's edges,
// never beyond them; Auto brings back the autoscaled axis; Hold scale
// keeps the span shown.
#include <gtest/gtest.h>

#include <string>

#include "plot/plot_layout.h"
#include "running_program.h"
#include "ui/scale_commands.h"

namespace {

using e2e::CountColour;
using e2e::Difference;
using e2e::RunningProgram;
using e2e::ScreenDpi;
using e2e::TraceColour;

// A 1.5 V sine on CH0 alone, whose autoscale is +-2 V.
constexpr const char* kSine = "ch0=sine,1000,1.5,0,0; ch1=dc,0,0,0,0; ch2=dc,0,0,0,0; ch3=dc,0,0,0,0";

// One half buffer at the 20,000 Sa/s the program starts with, and some.
constexpr DWORD kHalfBufferMs = 100;

struct ScaleUser : RunningProgram {
    ScaleUser() : RunningProgram(kSine) {}

    // Opens Scale with its mnemonic, goes down `downs` items from the first,
    // Auto, with the arrow key, and chooses the item with Enter.
    bool ChooseScaleItem(int downs) {
        driver::RightClickPlot(dialog, PlotCentre());
        if (!driver::WaitUntil([&] { return driver::OpenMenus(program) == 1; })) return false;
        driver::PostChar(dialog, L's');
        if (!driver::WaitUntil([&] { return driver::OpenMenus(program) == 2; })) return false;
        for (int i = 0; i < downs; ++i) driver::PostKey(dialog, VK_DOWN);
        driver::PostKey(dialog, VK_RETURN);
        return driver::WaitUntil([&] { return driver::OpenMenus(program) == 0; });
    }
    POINT PlotCentre() const {
        RECT plot{};
        GetClientRect(Control(IDC_PLOT), &plot);
        return POINT{plot.right / 2, plot.bottom / 2};
    }
    PixelRect DataArea(const driver::Capture& capture) const {
        return DataAreaOf(capture.width, capture.height, PlotLayoutFor(ScreenDpi()));
    }
};

// CH0's mean-line pixels in rows top to bottom (exclusive).
int TraceInRows(const driver::Capture& c, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < c.width; ++x) count += c.At(x, y) == TraceColour(0);
    return count;
}

// The value axis's margin, left of the data area, as its own capture.
driver::Capture ValueMargin(const driver::Capture& c, const PixelRect& area) {
    driver::Capture margin;
    margin.width = area.left;
    margin.height = c.height;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < area.left; ++x) margin.pixels.push_back(c.At(x, y));
    return margin;
}

TEST(ScaleOnScreen, AFixedSpanClipsTheTraceToTheDataAreaAndAutoAndHoldScaleKeepTheirAxes) {
    ScaleUser user;
    ASSERT_NE(user.dialog, nullptr);
    ASSERT_EQ(user.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(user.WaitForTraces());
    const driver::Capture automatic = user.CaptureWhen("auto", [](const driver::Capture&) { return true; });
    const PixelRect area = user.DataArea(automatic);
    // The sine's peaks lie well inside +-2 V: nothing on the data area's
    // edge rows.
    ASSERT_EQ(0, TraceInRows(automatic, area.top, area.top + 2));

    // +-500 mV: down past the separator to the sixth span.
    ASSERT_TRUE(user.ChooseScaleItem(6)) << "the Scale submenu did not choose";
    const driver::Capture fixed = user.CaptureWhen("fixed-500mV", [&](const driver::Capture& c) {
        return TraceInRows(c, area.top, area.top + 1) > 0 && TraceInRows(c, area.bottom - 1, area.bottom) > 0;
    });
    EXPECT_GT(TraceInRows(fixed, area.top, area.top + 1), 0) << "the peaks run along the top edge";
    EXPECT_GT(TraceInRows(fixed, area.bottom - 1, area.bottom), 0) << "the troughs along the bottom edge";
    EXPECT_EQ(0, TraceInRows(fixed, 0, area.top)) << "the trace above the data area";
    EXPECT_EQ(0, TraceInRows(fixed, area.bottom, fixed.height)) << "the trace below the data area";
    const driver::Capture fixedMargin = ValueMargin(fixed, area);
    EXPECT_FALSE(fixedMargin.pixels == ValueMargin(automatic, area).pixels) << "the axis kept its labels";
    // The span stays whatever the signal does.
    for (int picture = 0; picture < 5; ++picture) {
        Sleep(kHalfBufferMs);
        const driver::Capture later = driver::CapturePlot(user.dialog);
        EXPECT_TRUE(ValueMargin(later, area).pixels == fixedMargin.pixels)
            << Difference(ValueMargin(later, area), fixedMargin);
    }

    ASSERT_TRUE(user.ChooseScaleItem(0)) << "Auto";
    const driver::Capture autoAgain = user.CaptureWhen("auto-again", [&](const driver::Capture& c) {
        return ValueMargin(c, area).pixels == ValueMargin(automatic, area).pixels;
    });
    EXPECT_TRUE(ValueMargin(autoAgain, area).pixels == ValueMargin(automatic, area).pixels)
        << Difference(ValueMargin(autoAgain, area), ValueMargin(automatic, area));
    EXPECT_EQ(0, TraceInRows(autoAgain, area.top, area.top + 2));

    // Hold scale, the last item: down past every span.
    ASSERT_TRUE(user.ChooseScaleItem(1 + FixedSpansWithin(10.0))) << "Hold scale";
    for (int picture = 0; picture < 5; ++picture) {
        Sleep(kHalfBufferMs);
        const driver::Capture held = driver::CapturePlot(user.dialog);
        EXPECT_TRUE(ValueMargin(held, area).pixels == ValueMargin(automatic, area).pixels)
            << Difference(ValueMargin(held, area), ValueMargin(automatic, area));
    }
    ASSERT_EQ(user.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_TRUE(driver::MessageBoxes(user.program).empty());
    EXPECT_EQ(user.CloseWithEscape(), std::optional<DWORD>(0));
}

}  // namespace
