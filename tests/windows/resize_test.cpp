// The main window grown as a user grows it: to one and a half times its
// size and maximised (on the display's screen; scripts/wine-env --screen
// 1920x1080 gives a 1,920 x 1,080 one), the plot takes every extra pixel
// and the picture is drawn at the new size, every row and column where it
// belongs; a kept picture is drawn again from its own samples, not
// stretched; a thousand resizes while a run goes on leave the program's
// holdings flat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "plot/plot_layout.h"
#include "running_program.h"

namespace {

using e2e::DataAreaOfCapture;
using e2e::kBlack;
using e2e::RowOf;
using e2e::RunningProgram;
using e2e::TraceColour;

SIZE ClientSizeOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right, r.bottom};
}

// The window's client area made width x height, from the screen's top left
// corner, as dragging its edges makes it.
void ResizeClient(HWND dialog, int width, int height) {
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(dialog, nullptr, 0, 0, width + frameWidth, height + frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    driver::WaitUntilPainted(dialog);
}

// The window as its maximise box leaves it, and its restore box after it.
void Maximise(HWND dialog) {
    driver::PostSysCommand(dialog, SC_MAXIMIZE);
    EXPECT_TRUE(driver::WaitUntil([&] { return IsZoomed(dialog) != FALSE; }));
    driver::WaitUntilPainted(dialog);
}

// Four DC levels, +-2 V on the axis.
constexpr double kLevels[4] = {1.5, -0.5, 0.8, -1.2};
constexpr const char* kDcLevels = "ch0=dc,0,0,1.5,0; ch1=dc,0,0,-0.5,0; ch2=dc,0,0,0.8,0; ch3=dc,0,0,-1.2,0";

bool LinesDrawn(const driver::Capture& capture) {
    const PixelRect plot = DataAreaOfCapture(capture);
    for (int i = 0; i < 4; ++i) {
        for (const int x : {plot.left + 1, plot.right - 2}) {
            if (capture.At(x, RowOf(plot, 2.0, kLevels[i])) != TraceColour(i)) return false;
        }
    }
    return true;
}

// The DC picture repaints alike, so a capture that matches the one before
// it has not caught the screen part-way through taking a new paint.
std::function<bool(const driver::Capture&)> Steady(std::function<bool(const driver::Capture&)> ready) {
    auto previous = std::make_shared<driver::Capture>();
    return [ready, previous](const driver::Capture& c) {
        const bool same = c.width == previous->width && c.height == previous->height && c.pixels == previous->pixels;
        *previous = c;
        return same && ready(c);
    };
}

// Channel's mean line along `row`, one pixel high, between the data area's
// first and last columns, where the line's ends lie.
void ExpectFlatLine(const driver::Capture& capture, int channel, int row) {
    const PixelRect plot = DataAreaOfCapture(capture);
    const std::uint32_t colour = TraceColour(channel);
    int wrong = 0;
    for (int x = plot.left + 1; x < plot.right - 1; ++x) {
        wrong += capture.At(x, row) != colour;
        wrong += capture.At(x, row - 1) == colour || capture.At(x, row + 1) == colour;
    }
    EXPECT_EQ(0, wrong) << "columns off a line one pixel high on row " << row;
}

// The picture of kDcLevels at 20,000 Sa/s in whatever size the capture
// has: each level a line one pixel high on its row from the data area's
// first column to its last, the +-2 V axis's long ticks on their rows, and
// the time axis's ticks every 10 ms of the 89.6 ms spread over its width.
void ExpectDcPicture(const driver::Capture& capture) {
    const PixelRect plot = DataAreaOfCapture(capture);
    const PlotLayout layout = e2e::ScreenLayout();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "CH" << i);
        ExpectFlatLine(capture, i, RowOf(plot, 2.0, kLevels[i]));
    }
    for (const double volts : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << volts << " V");
        const int row = RowOf(plot, 2.0, volts);
        for (int x = plot.left - layout.longTickFrom; x < plot.left - layout.longTickTo; ++x)
            EXPECT_EQ(kBlack, capture.At(x, row)) << x;
    }
    const int width = plot.right - 1 - plot.left;
    for (int t = 0; t <= 80; t += 10) {
        SCOPED_TRACE(testing::Message() << t << " ms");
        const int x = plot.left + static_cast<int>(std::nearbyint(width * t / 89.6));
        for (int y = plot.bottom + layout.timeTickFrom; y < plot.bottom + layout.timeTickTo; ++y)
            EXPECT_EQ(kBlack, capture.At(x, y)) << y;
    }
}

// Every control but the plot keeps its distance to the plot's bottom edge
// and to the window's left edge.
struct ControlPlaces {
    explicit ControlPlaces(HWND dialog)
        : dialog(dialog), plot(Place(IDC_PLOT)), start(Place(IDC_START)), rate(Place(IDC_RATE)) {}
    RECT Place(int id) const {
        RECT r{};
        GetWindowRect(driver::Control(dialog, id), &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void ExpectKept(const ControlPlaces& atStart) const {
        const RECT& plotAtStart = atStart.plot;
        EXPECT_EQ(plotAtStart.left, plot.left);
        EXPECT_EQ(plotAtStart.top, plot.top);
        for (const auto& [now, then] : {std::pair{start, atStart.start}, std::pair{rate, atStart.rate}}) {
            EXPECT_EQ(then.left, now.left);
            EXPECT_EQ(then.right - then.left, now.right - now.left);
            EXPECT_EQ(then.top - plotAtStart.bottom, now.top - plot.bottom);
        }
    }
    HWND dialog;
    RECT plot, start, rate;
};

TEST(ResizeOnScreen, ThePictureFillsThePlotAtTheTemplatesSizeAtOneAndAHalfTimesAndMaximised) {
    RunningProgram scope(kDcLevels);
    ASSERT_NE(nullptr, scope.dialog);
    const SIZE client = ClientSizeOf(scope.dialog);
    const SIZE plot = ClientSizeOf(scope.Control(IDC_PLOT));
    // The template's places, for the grown window's to keep.
    const ControlPlaces atStart(scope.dialog);
    scope.PressHandled(IDC_START);

    ExpectDcPicture(scope.CaptureWhen("template-size", Steady(LinesDrawn)));

    ResizeClient(scope.dialog, client.cx * 3 / 2, client.cy * 3 / 2);
    const driver::Capture larger = scope.CaptureWhen("one-and-a-half", Steady([&](const driver::Capture& c) {
        return c.width == plot.cx + client.cx / 2 && LinesDrawn(c);
    }));
    EXPECT_EQ(plot.cx + client.cx * 3 / 2 - client.cx, larger.width);
    EXPECT_EQ(plot.cy + client.cy * 3 / 2 - client.cy, larger.height);
    ExpectDcPicture(larger);
    ControlPlaces(scope.dialog).ExpectKept(atStart);

    Maximise(scope.dialog);
    const SIZE maximised = ClientSizeOf(scope.dialog);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(maximised.cx, work.right - work.left - 16) << "the window fills the screen's width";
    const driver::Capture whole = scope.CaptureWhen("maximised", Steady([&](const driver::Capture& c) {
        return c.width == plot.cx + maximised.cx - client.cx && LinesDrawn(c);
    }));
    EXPECT_EQ(plot.cy + maximised.cy - client.cy, whole.height);
    ExpectDcPicture(whole);
    ControlPlaces(scope.dialog).ExpectKept(atStart);

    // Restored, the window is as it was before maximised; then at its
    // opening size, every control where the template put it.
    driver::PostSysCommand(scope.dialog, SC_RESTORE);
    EXPECT_TRUE(driver::WaitUntil([&] { return IsZoomed(scope.dialog) == FALSE; }));
    ResizeClient(scope.dialog, client.cx, client.cy);
    const ControlPlaces again(scope.dialog);
    EXPECT_TRUE(EqualRect(&atStart.plot, &again.plot));
    again.ExpectKept(atStart);
    ExpectDcPicture(scope.CaptureWhen("template-size-again", Steady([&](const driver::Capture& c) {
        return c.width == plot.cx && LinesDrawn(c);
    })));
    scope.PressHandled(IDC_STOP);
}

// Dragged smaller than it opened, the window stays at its opening size.
TEST(ResizeOnScreen, TheWindowIsNeverSmallerThanItOpened) {
    RunningProgram scope;
    ASSERT_NE(nullptr, scope.dialog);
    const SIZE client = ClientSizeOf(scope.dialog);
    ResizeClient(scope.dialog, client.cx / 2, client.cy / 2);
    const SIZE after = ClientSizeOf(scope.dialog);
    EXPECT_EQ(client.cx, after.cx);
    EXPECT_EQ(client.cy, after.cy);
}

// The rising crossings of CH0's mean line through the data area's middle
// row, the trace's colour met after none of it, left to right.
int RisingCrossings(const driver::Capture& capture) {
    const PixelRect plot = DataAreaOfCapture(capture);
    const int middle = (plot.top + plot.bottom - 1) / 2;
    int crossings = 0;
    bool above = false;
    for (int x = plot.left; x < plot.right; ++x) {
        int top = -1;
        for (int y = plot.top; y < plot.bottom && top < 0; ++y)
            if (capture.At(x, y) == TraceColour(0)) top = y;
        if (top < 0) continue;
        const bool nowAbove = top < middle;
        if (nowAbove && !above && x > plot.left) ++crossings;
        above = nowAbove;
    }
    return crossings;
}

// A stopped picture of a 100 Hz sine (8.96 periods in 89.6 ms) and a DC
// level, one scan to a column: grown, it shows the same periods over the
// wider data area and each level still one pixel high, where a stretched
// picture would blur and thicken it; the axis's ticks lie where the new
// width puts them.
TEST(ResizeOnScreen, AKeptPictureIsDrawnAgainFromItsSamplesNotStretched) {
    RunningProgram scope("ch0=sine,100,1.5,0,0; ch1=dc,0,0,-0.5,0; ch2=dc,0,0,0.8,0; ch3=dc,0,0,-1.2,0");
    ASSERT_NE(nullptr, scope.dialog);
    const SIZE client = ClientSizeOf(scope.dialog);
    scope.PressHandled(IDC_START);
    ASSERT_TRUE(scope.WaitForTraces());
    // A picture whose axis holds the sine's peaks.
    const driver::Capture running = scope.CaptureWhen("sine-running", [](const driver::Capture& c) {
        const PixelRect plot = DataAreaOfCapture(c);
        return c.At(plot.left + 1, RowOf(plot, 2.0, -0.5)) == TraceColour(1);
    });
    scope.PressHandled(IDC_STOP);
    scope.RepaintPlot();
    const driver::Capture kept = driver::CapturePlot(scope.dialog);
    driver::SaveCapture(kept, "sine-kept");
    const int periods = RisingCrossings(kept);
    EXPECT_GE(periods, 8);
    EXPECT_LE(periods, 9);

    ResizeClient(scope.dialog, client.cx * 3 / 2, client.cy * 3 / 2);
    const driver::Capture grown = scope.CaptureWhen("sine-kept-grown", [&](const driver::Capture& c) {
        return c.width > kept.width;
    });
    EXPECT_EQ(periods, RisingCrossings(grown));
    const PixelRect plot = DataAreaOfCapture(grown);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "CH" << i);
        ExpectFlatLine(grown, i, RowOf(plot, 2.0, kLevels[i]));
    }

    // Back at its opening size the kept picture is the one it was.
    ResizeClient(scope.dialog, client.cx, client.cy);
    const driver::Capture again = scope.CaptureWhen("sine-kept-again", [&](const driver::Capture& c) {
        return c.width == kept.width;
    });
    EXPECT_TRUE(again.pixels == kept.pixels) << e2e::Difference(kept, again);
}

// A thousand resizes between two sizes while 20,000 Sa/s are drawn: the
// back buffers made for each size are let go of, and so is everything
// else a paint makes.
TEST(ResizeOnScreen, AThousandResizesLeaveGdiObjectsAndPrivateBytesFlat) {
    RunningProgram scope;
    ASSERT_NE(nullptr, scope.dialog);
    const SIZE client = ClientSizeOf(scope.dialog);
    scope.PressHandled(IDC_START);
    ASSERT_TRUE(scope.WaitForTraces());
    const auto resizes = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const int grow = (i % 2 == 0) ? 1 + i % 200 : 0;
            ResizeClient(scope.dialog, client.cx + grow, client.cy + grow / 2);
        }
    };
    resizes(400);  // Wine's caches warm up on every size the loop makes
    const e2e::Holdings before = e2e::HoldingsOf(scope.program);
    resizes(1000);
    const e2e::Holdings after = e2e::HoldingsOf(scope.program);
    e2e::ExpectNoGrowth(before, after, e2e::kWineGdiSlack);
    EXPECT_TRUE(scope.WaitForTraces());
    scope.PressHandled(IDC_STOP);
}

}  // namespace
