// The value axis's labels as they are drawn: measured in the plot control's
// font, each fits the room left of its tick, whatever end the axis scaled
// to; and on the screen, a silent input's labels leave the control's first
// columns alone, and a run without a half buffer shows no axes at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "plot/axis_layout.h"
#include "plot/plot_layout.h"
#include "plot/top_down_bitmap_win.h"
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

// A white canvas of the control's size with the DPI's font selected, whose
// pixels the test reads in place.
struct LabelCanvas {
    ScreenFont font;
    int width;
    int height;
    std::uint32_t* pixels = nullptr;
    GdiObject<HBITMAP> bitmap;
    Selection selection;
    explicit LabelCanvas(const Screen& screen)
        : font(screen.dpi), width(screen.width), height(screen.height), bitmap(MakeBitmap()),
          selection(font.memory.dc, bitmap.handle) {
        std::fill(pixels, pixels + width * height, 0x00FFFFFFu);
        SetBkColor(font.memory.dc, RGB(255, 255, 255));
    }
    HBITMAP MakeBitmap() {
        const BITMAPINFO info = TopDownBitmapInfo(width, height);
        void* bits = nullptr;
        HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<std::uint32_t*>(bits);
        return made;
    }
    // Pixels other than white in the columns [left, right) and rows [top, bottom).
    int InkIn(int left, int right, int top, int bottom) const {
        GdiFlush();
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) ink += (pixels[y * width + x] & 0x00FFFFFFu) != 0x00FFFFFFu;
        return ink;
    }
};

// 256,000 Sa/s: a half buffer of 100 ms, whose last label, "100m", lies on
// the data area's right column, where centred it would run past the
// control's edge and be cut ("100r", or "100n", which reads as
// nanoseconds). Drawn by the program's own axis in the font selected at
// each DPI, it is whole and ends a pixel inside the control; the others
// stay centred under their ticks.
TEST(TimeAxisLabels, TheLastEndsInsideTheControlWholeAtEveryDpi) {
    constexpr std::int32_t kScans = 25600;
    constexpr double kRate = 256000.0;
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.dpi << " DPI");
        const PlotLayout layout = PlotLayoutFor(screen.dpi);
        const PixelRect plotRect = DataAreaOf(screen.width, screen.height, layout);
        Axis axis = {};
        axis.value.Set(0.0f, 1023.0f);
        axis.pixel.Set(static_cast<float>(plotRect.left), static_cast<float>(plotRect.right - 1));
        axis.UpdateMap();
        const TimeAxisTicks ticks = TimeAxisTicksOf(axis, plotRect, layout, kScans, kRate);
        ASSERT_EQ(11, ticks.count);
        const AxisLabel& last = ticks.labels[ticks.count - 1];
        ASSERT_EQ(std::wstring(L"100m"), std::wstring(last.text, static_cast<std::size_t>(last.count)));
        ASSERT_EQ(plotRect.right - 1, ticks.columns[ticks.count - 1]);

        LabelCanvas alone(screen);
        TextOutW(alone.font.memory.dc, 0, 0, last.text, last.count);
        const int labelInk = alone.InkIn(0, alone.width, 0, alone.height);
        ASSERT_GT(labelInk, 0);

        LabelCanvas canvas(screen);
        axis.DrawTimeAxis(canvas.font.memory.dc, plotRect, layout, kScans, kRate, screen.width);
        // Right of the middle between the last two ticks lies the last label alone.
        const int from = (ticks.columns[ticks.count - 2] + ticks.columns[ticks.count - 1]) / 2;
        EXPECT_EQ(labelInk, canvas.InkIn(from, canvas.width, ticks.tickTo, canvas.height)) << "the label is cut";
        EXPECT_EQ(0, canvas.InkIn(canvas.width - kLabelInset, canvas.width, 0, canvas.height));
        // The label before it, "90m", centred on its tick as ever.
        const int before = ticks.columns[ticks.count - 2];
        const int halfWidth = canvas.font.WidthOf(ticks.labels[ticks.count - 2].text, ticks.labels[ticks.count - 2].count) / 2;
        EXPECT_GT(canvas.InkIn(before - halfWidth, before, ticks.tickTo, canvas.height), 0);
        EXPECT_GT(canvas.InkIn(before + 1, before + halfWidth + 1, ticks.tickTo, canvas.height), 0);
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
