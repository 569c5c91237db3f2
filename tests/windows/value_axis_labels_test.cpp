// The value axis's labels as they are drawn: measured in the plot control's
// font, each fits the room left of its tick, whatever end the axis scaled
// to; and on the screen, a silent input's labels leave the control's first
// columns alone, and a run without a half buffer shows no axes at all.
#include <gtest/gtest.h>

#include <string>

#include "plot/axis_layout.h"
#include "plot/plot_layout.h"
#include "running_program.h"
#include "screen_font.h"

namespace {

using e2e::kScreens;
using e2e::Screen;
using e2e::ScreenFont;

// Every end the autoscale can reach for signals from silence to full scale.
const float kAxisEnds[] = {0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f};

TEST(ValueAxisLabels, FitBetweenTheControlsLeftEdgeAndTheTicksAtEveryAxisEnd) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.dpi << " DPI");
        const ScreenFont font(screen.dpi);
        const PlotLayout layout = PlotLayoutFor(screen.dpi);
        const PixelRect plotRect = DataAreaOf(screen.width, screen.height, layout);
        for (float end : kAxisEnds) {
            SCOPED_TRACE(testing::Message() << "+-" << end << " V");
            Axis axis = {};
            axis.value.Set(-end, end);
            axis.pixel.Set(static_cast<float>(plotRect.bottom - 1), static_cast<float>(plotRect.top));
            axis.UpdateMap();
            const ValueAxisTicks ticks = ValueAxisTicksOf(axis, plotRect, layout);
            ASSERT_EQ(kValueTicks, ticks.count);
            EXPECT_LT(ticks.labelRight, ticks.longFrom) << "a label reaches its tick";
            for (int i = 0; i < ticks.count; ++i) {
                const AxisLabel& label = ticks.labels[i];
                ASSERT_GT(label.count, 0);
                const std::wstring text(label.text, static_cast<std::size_t>(label.count));
                EXPECT_LE(font.WidthOf(label.text, label.count), ticks.labelRight) << testing::PrintToString(text);
            }
        }
    }
}

using e2e::ButtonFace;
using e2e::RunningProgram;
using e2e::ScreenDpi;

// Pixels other than the button face in the columns from left up to right.
int MarkedInColumns(const driver::Capture& capture, int left, int right, int top, int bottom) {
    int marked = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) marked += capture.At(x, y) != ButtonFace();
    return marked;
}

// Four silent inputs scale the axis to its narrowest, +-2 mV; its labels
// ("-2m" to "2m") lie whole inside the margin, none cut at the left edge.
TEST(ValueAxisOnScreen, SilentInputsLabelsLeaveTheControlsFirstColumnsAlone) {
    RunningProgram app("ch0=dc,0,0,0,0; ch1=dc,0,0,0,0; ch2=dc,0,0,0,0; ch3=dc,0,0,0,0");
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    const PlotLayout layout = PlotLayoutFor(ScreenDpi());
    driver::Capture capture;
    // Labelled once a half buffer has been drawn: a black pixel left of the
    // long tick of 0 V, in margins that have been painted (a window just
    // shown can read black all over until it is).
    ASSERT_TRUE(driver::WaitUntil([&] {
        capture = driver::CapturePlot(app.dialog);
        if (capture.width == 0 || capture.At(capture.width - 1, 0) != ButtonFace()) return false;
        const PixelRect plot = DataAreaOf(capture.width, capture.height, layout);
        const int zeroRow = (plot.bottom - 1 + plot.top) / 2;
        const int labelRight = plot.left - layout.valueLabelRight;
        return MarkedInColumns(capture, labelRight - 8, labelRight, zeroRow - 4, zeroRow + 4) > 0;
    }));
    driver::SaveCapture(capture, "silent");
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);

    // This axis was once labelled "-0.002", which began left of the control,
    // so that its first columns showed "0.002".
    EXPECT_EQ(0, MarkedInColumns(capture, 0, MulDiv(5, ScreenDpi(), 96), 0, capture.height));
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

// The module ends the run before its first half buffer: the axes have no
// range to show, so the margins stay empty, with neither a "0" at the top
// left nor time labels piled up on column 0.
TEST(ValueAxisOnScreen, NoAxesBeforeTheFirstHalfBufferOfARun) {
    RunningProgram app("stop_after=0");
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("clears") == 1; }));
    // Choosing the range repaints the whole control, margins included.
    app.ChooseRange(0);
    ASSERT_TRUE(driver::WaitUntilPainted(app.dialog));
    const PlotLayout layout = PlotLayoutFor(ScreenDpi());
    driver::Capture capture;
    EXPECT_TRUE(driver::WaitUntil([&] {
        capture = driver::CapturePlot(app.dialog);
        if (capture.width == 0) return false;
        const PixelRect plot = DataAreaOf(capture.width, capture.height, layout);
        return MarkedInColumns(capture, 0, plot.left, 0, capture.height) == 0 &&
               MarkedInColumns(capture, 0, capture.width, plot.bottom, capture.height) == 0;
    })) << "ticks or labels in the margins";
    driver::SaveCapture(capture, "no-half-buffer");
    EXPECT_EQ(app.Reported("halves"), 0);
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

}  // namespace
