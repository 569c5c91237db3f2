// Zoom and pan in time as a user works them: the wheel over the data area,
// + and - and the arrows with the plot focused, a drag, a double-click,
// Home and the menu's "Zoom out", and the pictures read back from the
// window. CH0 alone at 2,000,000 Sa/s: 65,536 scans a picture (32.768 ms),
// 64 to a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/spectrum_view.h"
#include "trigger_scope.h"

namespace {

using namespace trigger_scope;
using e2e::ButtonFace;

constexpr double kRate = 2000000.0;
constexpr int kScans = 65536;
constexpr const char* kSine = "ch0=sine,1000,1.5,0,0";

// Rows and columns near the trigger's marks (the tick at the top, the level
// mark at the left edge), which CH0's colour draws too, are left out.
constexpr int kMarksReach = 12;

struct ZoomScope : Scope {
    explicit ZoomScope(const std::string& sim) : Scope(sim) {}

    // CH0 alone at 2 MS/s, with its first picture on the screen.
    void StartFast() {
        ASSERT_TRUE(SetRate(L"2000000"));
        StartChannelZero();
    }
    // The same, held; the picture shown.
    driver::Capture StartHeld() {
        StartFast();
        Hold();
        return driver::CapturePlot(dialog);
    }
    void Wheel(POINT inPlot, int notches) { driver::WheelOnPlot(dialog, inPlot, notches); }
    void Type(wchar_t c) { driver::PostChar(Control(IDC_PLOT), c); }
};

// CH0's pixels within three rows of the row at column x.
int RedNearRow(const driver::Capture& c, int x, int row) {
    int count = 0;
    for (int y = row - 3; y <= row + 3; ++y) count += c.At(x, y) == kRed;
    return count;
}

// The row of CH0's mean line at column x: the middle of its colour there;
// -1 where it has none.
double LineRow(const driver::Capture& c, const PixelRect& plot, int x) {
    int first = -1, last = -1;
    for (int y = plot.top + kMarksReach; y < plot.bottom; ++y) {
        if (c.At(x, y) != kRed) continue;
        if (first < 0) first = y;
        last = y;
    }
    return first < 0 ? -1.0 : (first + last) / 2.0;
}

// The columns where CH0's mean line rises through the row.
std::vector<int> RisingCrossings(const driver::Capture& c, const PixelRect& plot, int row) {
    std::vector<int> found;
    double before = -1.0;
    for (int x = plot.left + kMarksReach; x < plot.right; ++x) {
        const double now = LineRow(c, plot, x);
        if (now < 0) continue;
        if (before > row && now <= row) found.push_back(x);
        before = now;
    }
    return found;
}

// The data area's pixels a millisecond takes at zoom factor.
double PixelsPerMs(const PixelRect& plot, int factor) {
    return (plot.right - 1 - plot.left) * factor * kRate / 1000.0 / kScans;
}

void ExpectPeriodsOfOneMs(const std::vector<int>& crossings, double pixelsPerMs) {
    ASSERT_GE(crossings.size(), 2u);
    for (std::size_t i = 1; i < crossings.size(); ++i)
        EXPECT_NEAR(pixelsPerMs, crossings[i] - crossings[i - 1], 2.0) << "between crossings " << i - 1 << " and " << i;
}

// At x1 the 32.8 ms picture holds 32.8 periods of a 1 kHz sine; three notches
// of the wheel (x8, 4.1 ms) leave four, each a millisecond wide.
TEST(ZoomOnScreen, TheWheelZoomsASineToTheExpectedPeriods) {
    ZoomScope scope(kSine);
    const driver::Capture whole = scope.StartHeld();
    const Geometry g = GeometryOf(whole);
    const int zeroRow = g.RowOf(0.0);
    EXPECT_NEAR(32, RisingCrossings(whole, g.plot, zeroRow).size(), 1);

    scope.Wheel(POINT{(g.plot.left + g.plot.right) / 2, (g.plot.top + g.plot.bottom) / 2}, 3);
    const driver::Capture zoomed =
        scope.CaptureWhen("x8", [&](const driver::Capture& c) { return RisingCrossings(c, g.plot, zeroRow).size() <= 5; });
    const std::vector<int> crossings = RisingCrossings(zoomed, g.plot, zeroRow);
    EXPECT_GE(crossings.size(), 4u);
    EXPECT_LE(crossings.size(), 5u);
    ExpectPeriodsOfOneMs(crossings, PixelsPerMs(g.plot, 8));

    // Turned back, the wheel shows the whole picture again, as it was.
    scope.Wheel(POINT{g.plot.left + 40, zeroRow}, -3);
    const driver::Capture back = scope.Settled();
    EXPECT_EQ(Difference(whole, back), Difference(whole, whole));
}

// At the deepest zoom, 16 scans across the data area, each sample is a dot
// on the line through them, which has no envelope; between the samples
// only the line.
TEST(ZoomOnScreen, TheDeepestZoomDrawsEachSampleAsADot) {
    ZoomScope scope("ch0=dc,0,0,0.3,0");
    const Geometry g = GeometryOf(scope.StartHeld());
    const int row = g.RowOf(0.3, 0.5);
    scope.Wheel(POINT{(g.plot.left + g.plot.right) / 2, row}, 13);  // one notch past the deepest
    const driver::Capture deepest = scope.Settled();
    driver::SaveCapture(deepest, "deepest");

    // A dot is some four pixels across, the line one pixel thick.
    constexpr int kSamples = 16;
    const double spacing = double(g.plot.right - 1 - g.plot.left) / (kSamples - 1);
    for (int k = 1; k < kSamples - 1; ++k) {
        SCOPED_TRACE(testing::Message() << "sample " << k);
        const int x = g.plot.left + static_cast<int>(std::nearbyint(k * spacing));
        const int between = g.plot.left + static_cast<int>(std::nearbyint((k + 0.5) * spacing));
        EXPECT_GE(std::max({RedNearRow(deepest, x - 1, row), RedNearRow(deepest, x, row), RedNearRow(deepest, x + 1, row)}),
                  3);
        EXPECT_EQ(1, RedNearRow(deepest, between, row));
    }
}

// Over the spectrum, where the time picture's rows are fitted into the
// upper part of the data area, the samples' dots stay as tall as they are
// in the time picture alone: round, not squeezed with the rows.
TEST(ZoomOnScreen, TheSamplesDotsStayRoundAboveTheSpectrum) {
    ZoomScope scope("ch0=dc,0,0,0.3,0");
    const Geometry g = GeometryOf(scope.StartHeld());
    const POINT centre{(g.plot.left + g.plot.right) / 2, g.RowOf(0.3, 0.5)};
    scope.Wheel(centre, 13);
    const driver::Capture alone = scope.Settled();
    scope.ChooseAt(centre, L"va");
    const int upperBottom = ViewAreasOf(PlotView::TimeAndSpectrum, g.plot, g.layout).time.bottom;
    const driver::Capture above = scope.CaptureWhen("time and spectrum", [&](const driver::Capture& c) {
        return c.At(g.plot.left + 1, upperBottom + 1) == ButtonFace();
    });
    driver::SaveCapture(above, "dots above the spectrum");

    // CH0's pixels in a column through a dot, at its widest of three.
    const auto dotHeight = [&](const driver::Capture& c, int x, int bottom) {
        int most = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            int count = 0;
            for (int y = g.plot.top; y < bottom; ++y) count += c.At(x + dx, y) == kRed;
            most = std::max(most, count);
        }
        return most;
    };
    constexpr int kSamples = 16;
    const double spacing = double(g.plot.right - 1 - g.plot.left) / (kSamples - 1);
    // The left half's: the zoom's status line covers the right half's
    // above the spectrum.
    for (int k = 1; k < kSamples / 2; ++k) {
        SCOPED_TRACE(testing::Message() << "sample " << k);
        const int x = g.plot.left + static_cast<int>(std::nearbyint(k * spacing));
        const int height = dotHeight(above, x, upperBottom);
        EXPECT_GE(height, 3);
        EXPECT_NEAR(dotHeight(alone, x, g.plot.bottom), height, 1);
    }
}

// Each way back to the whole picture shows it pixel for pixel as before
// the zoom.
TEST(ZoomOnScreen, HomeDoubleClickAndZoomOutRestoreTheUnzoomedPicture) {
    ZoomScope scope(kSine);
    const driver::Capture whole = scope.StartHeld();
    const Geometry g = GeometryOf(whole);
    const POINT centre{(g.plot.left + g.plot.right) / 2, (g.plot.top + g.plot.bottom) / 2};
    const char* const ways[] = {"Home", "double-click", "Zoom out"};
    for (const std::string way : ways) {
        SCOPED_TRACE(way);
        scope.Wheel(centre, 2);
        const driver::Capture zoomed = scope.Settled();
        ASSERT_NE(Difference(whole, zoomed), Difference(whole, whole)) << "the wheel zoomed nothing";
        if (way == "Home") {
            scope.FocusPlot(centre);
            scope.Key(VK_HOME);
        } else if (way == "double-click") {
            driver::DoubleClickPlot(scope.dialog, centre);
        } else {
            scope.ChooseAt(centre, L"z");
        }
        const driver::Capture back = scope.Settled();
        EXPECT_EQ(Difference(whole, back), Difference(whole, whole));
    }
}

// A rising crossing of one picture, shifted by `by` pixels, lies on one of
// another's, a period's pixels apart. Any pair will do: a crossing within
// the marks' reach of the left edge is not looked for, so the first of one
// picture may have no counterpart among the other's.
bool ShiftedBy(const std::vector<int>& from, const std::vector<int>& to, double by) {
    return std::any_of(from.begin(), from.end(), [&](int x) {
        return std::any_of(to.begin(), to.end(), [&](int y) { return std::fabs(x + by - y) <= 2.0; });
    });
}

// A zoomed picture pans with a drag and the arrows, and stops at the
// picture's edges.
TEST(ZoomOnScreen, DragAndArrowsPanAndStopAtThePicturesEdges) {
    ZoomScope scope(kSine);
    const Geometry g = GeometryOf(scope.StartHeld());
    const int zeroRow = g.RowOf(0.0);
    // About the left edge: the span begins with the picture.
    scope.Wheel(POINT{g.plot.left, zeroRow}, 3);
    const driver::Capture atStart = scope.Settled();
    const std::vector<int> startCrossings = RisingCrossings(atStart, g.plot, zeroRow);
    ExpectPeriodsOfOneMs(startCrossings, PixelsPerMs(g.plot, 8));

    // Dragged to the right, it would show what lies before the picture.
    const POINT middle{(g.plot.left + g.plot.right) / 2, zeroRow + 30};
    driver::DragOnPlot(scope.dialog, middle, POINT{middle.x + 60, middle.y});
    const driver::Capture clamped = scope.Settled();
    EXPECT_EQ(Difference(atStart, clamped), Difference(atStart, atStart));

    // The right arrow moves a tenth of the span later: the sine moves left.
    const double tenth = (g.plot.right - 1 - g.plot.left) / 10.0;
    scope.Key(VK_RIGHT);
    const std::vector<int> later = RisingCrossings(scope.Settled(), g.plot, zeroRow);
    EXPECT_TRUE(ShiftedBy(startCrossings, later, -tenth)) << testing::PrintToString(later);

    // Dragged 30 pixels to the right, the sine follows the pointer.
    driver::DragOnPlot(scope.dialog, middle, POINT{middle.x + 30, middle.y});
    const std::vector<int> dragged = RisingCrossings(scope.Settled(), g.plot, zeroRow);
    EXPECT_TRUE(ShiftedBy(later, dragged, 30.0)) << testing::PrintToString(dragged);

    // Zoomed about the right edge and dragged to the left, the span stops
    // at the picture's end, and stays there; the left arrow moves it a
    // tenth earlier.
    scope.Key(VK_HOME);
    scope.Wheel(POINT{g.plot.right - 1, zeroRow}, 3);
    driver::DragOnPlot(scope.dialog, middle, POINT{g.plot.left + 5, middle.y});
    const driver::Capture atEnd = scope.Settled();
    driver::SaveCapture(atEnd, "at-end");
    driver::DragOnPlot(scope.dialog, middle, POINT{g.plot.left + 5, middle.y});
    const driver::Capture stays = scope.Settled();
    driver::SaveCapture(stays, "stays");
    EXPECT_EQ(Difference(atEnd, stays), Difference(atEnd, atEnd));
    scope.Key(VK_LEFT);
    const std::vector<int> earlier = RisingCrossings(scope.Settled(), g.plot, zeroRow);
    EXPECT_TRUE(ShiftedBy(RisingCrossings(atEnd, g.plot, zeroRow), earlier, tenth))
        << testing::PrintToString(earlier);
}

// With the trigger on, + zooms about the trigger point: the triggered edge
// stays under the tick in every new picture, and the periods widen.
TEST(ZoomOnScreen, PlusZoomsAboutTheTriggerPointWhoseEdgeStaysPut) {
    ZoomScope scope(kSine);
    scope.StartFast();
    scope.ChooseByKey(L"t0");  // Trigger, CH0; rising, Auto and 0 V are the defaults
    scope.Pictures(3);
    const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
    const int zeroRow = g.RowOf(0.0);
    const int triggerX = g.plot.left + static_cast<int>(std::nearbyint(102.0 * (g.plot.right - 1 - g.plot.left) / 1023));
    scope.FocusPlot(POINT{(g.plot.left + g.plot.right) / 2, zeroRow + 40});
    for (int i = 0; i < 3; ++i) scope.Type(L'+');
    scope.Pictures(3);
    const std::vector<driver::Capture> pictures = scope.Pictures(8);
    driver::SaveCapture(pictures.back(), "x8-triggered");
    for (const driver::Capture& picture : pictures) {
        // The level mark's reach hides crossings left of it; the trigger's
        // lies right of it.
        const std::vector<int> crossings = RisingCrossings(picture, g.plot, zeroRow);
        ASSERT_FALSE(crossings.empty());
        EXPECT_NEAR(triggerX, crossings.front(), 2);
        ExpectPeriodsOfOneMs(crossings, PixelsPerMs(g.plot, 8));
    }

    // A new run starts unzoomed: 32.8 periods again.
    EXPECT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    scope.Pictures(3);
    EXPECT_NEAR(32, RisingCrossings(scope.Pictures(1).back(), g.plot, zeroRow).size(), 2);
}

}  // namespace

namespace {

// Four channels at 2 MS/s, zoomed and panned without a pause for three
// seconds, live: every half buffer is taken in time.
TEST(ZoomOnScreen, ZoomingAndPanningContinuouslyAtTwoMegasamplesOverflowsNothing) {
    ZoomScope scope("");
    ASSERT_TRUE(scope.SetRate(L"2000000"));
    ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(scope.WaitForTraces());
    const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
    const POINT centre{(g.plot.left + g.plot.right) / 2, (g.plot.top + g.plot.bottom) / 2};
    scope.FocusPlot(centre);
    const DWORD end = GetTickCount() + 3000;
    for (int i = 0; GetTickCount() < end; ++i) {
        const POINT at{g.plot.left + (i * 37) % (g.plot.right - g.plot.left), centre.y};
        scope.Wheel(at, i % 16 < 8 ? 1 : -1);
        driver::DragOnPlot(scope.dialog, at, POINT{centre.x, centre.y + 20});
        scope.Key(i % 2 ? VK_LEFT : VK_RIGHT);
        Sleep(10);
    }
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    const auto report = scope.Report();
    EXPECT_EQ(e2e::Number(report, "overflows"), 0);
    EXPECT_GE(e2e::Number(report, "transfers"), 80) << "three seconds of half buffers of 32.8 ms";
    EXPECT_TRUE(driver::MessageBoxes(scope.program).empty());
}

}  // namespace
