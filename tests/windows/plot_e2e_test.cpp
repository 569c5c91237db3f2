// The plot as a user sees it: the real program with a simulated module of
// known signals, started with a click, captured from its window and checked
// against what those signals must draw; then stopped and repainted empty.
// The captures stay in the test output folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "plot/plot_layout.h"
#include "running_program.h"

namespace {

using e2e::ButtonFace;
using e2e::DataAreaOfCapture;
using e2e::kBlack;
using e2e::RowOf;
using e2e::RunningProgram;
using e2e::ScreenLayout;
using e2e::TraceColour;

bool AnyPixelIn(const driver::Capture& capture, int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (capture.At(x, y) == colour) return true;
    return false;
}

// Pixels that differ from the empty picture: margins in the button face, a
// black data area.
int OffTheEmptyPicture(const driver::Capture& capture) {
    const PixelRect plot = DataAreaOfCapture(capture);
    const std::uint32_t face = ButtonFace();
    int wrong = 0;
    for (int y = 0; y < capture.height; ++y) {
        for (int x = 0; x < capture.width; ++x) {
            const bool inside = x >= plot.left && x < plot.right && y >= plot.top && y < plot.bottom;
            if (capture.At(x, y) != (inside ? kBlack : face)) ++wrong;
        }
    }
    return wrong;
}

// A window just raised can show its uncovered area black for a moment,
// before the program has painted it: the picture counts once painted.
void ExpectEmptyPlot(RunningProgram& scope, const std::string& label) {
    const driver::Capture capture =
        scope.CaptureWhen(label, [](const driver::Capture& c) { return OffTheEmptyPicture(c) == 0; });
    ASSERT_GT(capture.width, 0);
    EXPECT_EQ(0, OffTheEmptyPicture(capture)) << "pixels off the empty picture";
}

TEST(PlotOnScreen, IsEmptyBeforeTheFirstStart) {
    RunningProgram scope("");
    ASSERT_NE(nullptr, scope.dialog);
    ExpectEmptyPlot(scope, "before-start");
}

// Four DC levels at 20,000 Sa/s (one scan per column): four flat mean lines
// on the rows their voltages map to, in their colours, under a value axis
// that the autoscale chose, +-2 V for a peak of 1.5 V.
TEST(PlotOnScreen, DcLevelsDrawFlatLinesOnTheirRowsAndStopKeepsThem) {
    const double levels[4] = {1.5, -0.5, 0.8, -1.2};
    RunningProgram scope("ch0=dc,0,0,1.5,0; ch1=dc,0,0,-0.5,0; ch2=dc,0,0,0.8,0; ch3=dc,0,0,-1.2,0");
    ASSERT_NE(nullptr, scope.dialog);
    scope.PressHandled(IDC_START);

    const auto linesDrawn = [&](const driver::Capture& capture) {
        const PixelRect plot = DataAreaOfCapture(capture);
        const int middle = (plot.left + plot.right) / 2;
        for (int i = 0; i < 4; ++i)
            if (capture.At(middle, RowOf(plot, 2.0, levels[i])) != TraceColour(i)) return false;
        return true;
    };
    const driver::Capture running = scope.CaptureWhen("dc-levels", linesDrawn);
    ASSERT_GT(running.width, 0);
    const PixelRect plot = DataAreaOfCapture(running);
    const PlotLayout layout = ScreenLayout();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "CH" << i);
        const int row = RowOf(plot, 2.0, levels[i]);
        for (int x = plot.left + 1; x < plot.right - 1; x += 37) EXPECT_EQ(TraceColour(i), running.At(x, row)) << x;
        EXPECT_EQ(kBlack, running.At(plot.left + 100, row - 2));
        EXPECT_EQ(kBlack, running.At(plot.left + 100, row + 2));
    }

    // The +-2 V axis: long ticks on the rows of -2, -1, 0, 1 and 2 V, each
    // with its label to the left.
    for (double volts : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << volts << " V");
        const int row = RowOf(plot, 2.0, volts);
        for (int x = plot.left - layout.longTickFrom; x < plot.left - layout.longTickTo; ++x)
            EXPECT_EQ(kBlack, running.At(x, row)) << x;
        const int labelRight = plot.left - layout.valueLabelRight;
        EXPECT_TRUE(AnyPixelIn(running, labelRight - 8, row - 4, labelRight, row + layout.valueLabelBaseline, kBlack));
    }
    // 89.6 ms spread over the data area, a tick every 10 ms, labels below.
    const int width = plot.right - 1 - plot.left;
    for (int t = 0; t <= 80; t += 10) {
        SCOPED_TRACE(testing::Message() << t << " ms");
        const int x = plot.left + static_cast<int>(std::nearbyint(width * t / 89.6));
        for (int y = plot.bottom + layout.timeTickFrom; y < plot.bottom + layout.timeTickTo; ++y)
            EXPECT_EQ(kBlack, running.At(x, y)) << y;
        EXPECT_TRUE(AnyPixelIn(running, x - 8, plot.bottom + layout.timeTickTo, x + 9, running.height, kBlack));
    }

    scope.PressHandled(IDC_STOP);
    const auto report = scope.Report();
    ASSERT_TRUE(report.count("halves"));
    EXPECT_GE(std::stoi(report.at("halves")), 1);

    // Stopped, the plot keeps the lines, also when it is painted again.
    scope.RepaintPlot();
    const driver::Capture stopped = driver::CapturePlot(scope.dialog);
    driver::SaveCapture(stopped, "after-stop");
    EXPECT_TRUE(stopped.pixels == running.pixels) << e2e::Difference(running, stopped);
}

// One sine at 50,000 Sa/s, four scans per column: its envelope reaches up
// and down to the peaks, and nothing of it lies beyond them.
TEST(PlotOnScreen, SineEnvelopeReachesItsPeaks) {
    RunningProgram scope("rate=50000; ch0=sine,200,1.5,0,0");
    ASSERT_NE(nullptr, scope.dialog);
    for (int channel = 1; channel < 4; ++channel)
        scope.PressHandled(IDC_CH0 + channel);
    scope.PressHandled(IDC_START);

    // Red or a blend of it: the envelope and band over black.
    const auto reddish = [](std::uint32_t p) { return (p >> 16) >= 0x60 && (p & 0xFFFF) == 0; };
    const auto extremeRows = [&](const driver::Capture& capture, int& top, int& bottom) {
        const PixelRect plot = DataAreaOfCapture(capture);
        top = capture.height;
        bottom = -1;
        for (int y = plot.top; y < plot.bottom; ++y)
            for (int x = plot.left; x < plot.right; ++x)
                if (reddish(capture.At(x, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    };
    const driver::Capture running = scope.CaptureWhen("sine", [&](const driver::Capture& capture) {
        int top = 0, bottom = 0;
        extremeRows(capture, top, bottom);
        return bottom >= 0;
    });
    ASSERT_GT(running.width, 0);
    const PixelRect plot = DataAreaOfCapture(running);
    int top = 0, bottom = 0;
    extremeRows(running, top, bottom);
    EXPECT_NEAR(RowOf(plot, 2.0, 1.5), top, 1);
    EXPECT_NEAR(RowOf(plot, 2.0, -1.5), bottom, 1);
    scope.PressHandled(IDC_STOP);
}

}  // namespace
