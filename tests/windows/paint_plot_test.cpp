// The plot control's picture, painted the way the dialog paints it, from a
// record and state of the test's own into a bitmap of its own, and read back
// pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "paint_fixture_win.h"
#include "plot/axis_layout.h"
#include "plot/gdi_holders_win.h"
#include "plot/measurement_table.h"
#include "plot/paint_plot_win.h"
#include "plot/top_down_bitmap_win.h"
#include "plot/plot_layout.h"
#include "scaling/nice_step.h"
#include "traces/channel_colours.h"

// Test names show the back buffer's form.
void PrintTo(BackBuffer form, std::ostream* out) {
    *out << (form == BackBuffer::DibSection ? "DIB section" : "compatible bitmap");
}

namespace {

constexpr int kWidth = kPlotWidth;
constexpr int kHeight = kPlotHeight;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb FromColourRef(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// What an ARGB fill of alpha a leaves over a pixel.
Rgb Blend(COLORREF colourRef, int alpha, Rgb under) {
    const Rgb over = FromColourRef(colourRef);
    const auto mix = [alpha](int top, int bottom) { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

const Rgb kBlack = {0, 0, 0};
// The channels' colours as a user sees them: red, yellow, light blue, green.
const Rgb kChannelSeen[] = {{255, 0, 0}, {255, 255, 0}, {128, 128, 255}, {64, 128, 64}};

// A device context like the one WM_DRAWITEM hands over: a screen-compatible
// bitmap, a dialog font and the button face as background colour.
struct Target {
    WindowDc screen{nullptr};
    MemoryDc memory{screen.dc};
    GdiObject<HBITMAP> bitmap{CreateCompatibleBitmap(screen.dc, kWidth, kHeight)};
    GdiObject<HFONT> font{CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial")};
    Selection bitmapSelection{memory.dc, bitmap.handle};
    Selection fontSelection{memory.dc, font.handle};
    HDC dc = memory.dc;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight);

    Target() {
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        // A colour the paint never uses, so that unpainted pixels show.
        RECT all = {0, 0, kWidth, kHeight};
        const GdiObject<HBRUSH> magenta(CreateSolidBrush(RGB(255, 0, 255)));
        FillRect(dc, &all, magenta.handle);
    }

    // Takes the bitmap's pixels as 0x00RRGGBB, top row first.
    void Read() {
        BITMAPINFO info = TopDownBitmapInfo(kWidth, kHeight);
        // GetDIBits wants the bitmap free: the context's first bitmap stands
        // in until the read is done.
        const Selection freed(dc, bitmapSelection.previous);
        GetDIBits(dc, bitmap.handle, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS);
    }

    Rgb At(int x, int y) const {
        const std::uint32_t p = pixels[y * kWidth + x];
        return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
    }
};

bool Inside(const PixelRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Every test runs on both forms of the back buffer.
class PaintPlot : public testing::TestWithParam<BackBuffer>, protected PaintFixture {
protected:
    static void SetUpTestSuite() { StartDrawingLibrary(); }
    static void TearDownTestSuite() { StopDrawingLibrary(); }

    // As a start does: channel list, plan and buffers.
    void Start(std::uint32_t channelMask, double rate) { ASSERT_TRUE(Prepare(channelMask, rate)); }

    // One half buffer in which every list entry holds a constant count.
    void DeliverConstant(const std::int16_t* counts) {
        SampleBlock& block = state.block;
        for (std::int32_t s = 0; s < block.scansPerHalf; ++s)
            for (int j = 0; j < block.channelCount; ++j) block.data[s * block.channelCount + j] = counts[j];
        ProcessHalfBuffer(state);
        PublishFrame(state);
    }

    void DeleteBackBuffer() { ReleasePlotPaint(paint); }

    void Paint() {
        PaintInto(target.dc, GetParam());
        target.Read();
    }

    // Every pixel outside the data area in the button face, every one inside black.
    void ExpectEmptyPlot() const {
        const Rgb face = FromColourRef(GetSysColor(COLOR_BTNFACE));
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!(target.At(x, y) == (Inside(state.plotRect, x, y) ? kBlack : face))) ++wrong;
        EXPECT_EQ(0, wrong) << "pixels off the empty picture";
    }

    // Black from fromX to toX - 1 on row y, and not black just outside.
    void ExpectHorizontalTick(int fromX, int toX, int y) const {
        for (int x = fromX; x < toX; ++x) EXPECT_EQ(kBlack, target.At(x, y)) << x << ", " << y;
        EXPECT_NE(kBlack, target.At(fromX - 1, y)) << fromX - 1 << ", " << y;
        EXPECT_NE(kBlack, target.At(toX, y)) << toX << ", " << y;
    }

    bool AnyBlackIn(int left, int top, int right, int bottom) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (target.At(x, y) == kBlack) return true;
        return false;
    }

    void ExpectAxes() const {
        const PixelRect& plotRect = state.plotRect;
        const ValueAxisTicks value = ValueAxisTicksOf(state.yAxis, plotRect, layout);
        for (int i = 0; i < kValueTicks; ++i) {
            SCOPED_TRACE(testing::Message() << "long tick " << i);
            ExpectHorizontalTick(value.longFrom, value.longTo, value.longRows[i]);
            // Right-aligned digits end just left of labelRight, above the baseline.
            EXPECT_TRUE(AnyBlackIn(value.labelRight - 8, value.labelBaselines[i] - 6, value.labelRight,
                                   value.labelBaselines[i]));
        }
        for (int i = 0; i < kValueTicks - 1; ++i) {
            SCOPED_TRACE(testing::Message() << "short tick " << i);
            ExpectHorizontalTick(value.shortFrom, value.shortTo, value.shortRows[i]);
        }

        const TimeAxisTicks time = TimeAxisTicksOf(state.xAxis, plotRect, layout, state.block.scansPerHalf,
                                                   state.block.actualRate);
        ASSERT_GT(time.count, 1);
        for (int i = 0; i < time.count; ++i) {
            SCOPED_TRACE(testing::Message() << "time tick " << i);
            const int x = time.columns[i];
            for (int y = time.tickFrom; y < time.tickTo; ++y) EXPECT_EQ(kBlack, target.At(x, y)) << y;
            EXPECT_NE(kBlack, target.At(x, time.tickFrom - 1));
            EXPECT_NE(kBlack, target.At(x + 1, time.tickFrom));
            EXPECT_TRUE(AnyBlackIn(x - 3, time.tickTo, x + 4, time.tickTo + 12)) << "label under the tick";
        }
    }

    Target target;
};

TEST_P(PaintPlot, IdleShowsTheMarginsAndAnEmptyDataArea) {
    Paint();
    ExpectEmptyPlot();
}

// DC levels on all four channels at 20,000 Sa/s: one sample per column, so
// mean lines only, each on the row its voltage maps to, in its colour.
TEST_P(PaintPlot, MeanLinesOnTheirRowsInTheirColoursWithTheAxesAround) {
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        UseLayout(PlotLayoutFor(dpi));
        Start(15, 20000.0);
        // 1.2, -0.6, 0.3 and -1.5 V on the +-10 V range: the axis scales to +-2 V.
        const std::int16_t counts[] = {3932, -1966, 983, -4915};
        DeliverConstant(counts);
        ASSERT_EQ(1, state.block.decimation);
        ASSERT_EQ(2.0f, state.yAxis.value.hi);
        Paint();

        const PixelRect& plotRect = state.plotRect;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "CH" << i);
            const float volts = state.block.ToVolts(counts[i], i);
            const int row = RoundToInt32(state.yAxis.Map(volts));
            const Rgb colour = kChannelSeen[i];
            // Whether a line's end points are lit is the drawing library's choice.
            for (int x : {plotRect.left + 1, (plotRect.left + plotRect.right) / 2, plotRect.right - 2})
                EXPECT_EQ(colour, target.At(x, row)) << x << ", " << row;
            EXPECT_EQ(kBlack, target.At(plotRect.left + 50, row - 2));
            EXPECT_EQ(kBlack, target.At(plotRect.left + 50, row + 2));
        }
        ExpectAxes();
        // The margins keep the button face where nothing is drawn.
        const Rgb face = FromColourRef(GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(face, target.At(kWidth - 1, 0));
        EXPECT_EQ(face, target.At(plotRect.right, plotRect.top));
        EXPECT_EQ(face, target.At(plotRect.left - 1, plotRect.bottom));
        EXPECT_EQ(kBlack, target.At(plotRect.left, plotRect.top));
        EXPECT_EQ(kBlack, target.At(plotRect.right - 1, plotRect.bottom - 1));
        Stop();
        DeleteBackBuffer();
    }
}

// Two columns make each polygon a rectangle from x = 100 to x = 300 between
// the rows given, so every layer's pixels can be read inside it.
void SetRectangles(ChannelTrace& trace, float envelopeTop, float envelopeBottom, float bandTop, float bandBottom,
                   float meanY) {
    const auto outline = [](float top, float bottom) {
        return std::vector<PointF>{{100, top}, {300, top}, {300, bottom}, {100, bottom}};
    };
    trace.columns = 2;
    trace.envelopePoints = outline(envelopeTop, envelopeBottom);
    trace.bandPoints = outline(bandTop, bandBottom);
    trace.meanPoints = {{100, meanY}, {300, meanY}};
}

TEST_P(PaintPlot, EnvelopesUnderBandsUnderMeanLinesAcrossChannels) {
    Start(10, 50000.0);  // CH1 and CH3, 4 scans per column
    ASSERT_EQ(4, state.block.decimation);
    SetRectangles(state.traces[0], 60, 140, 120, 160, 50);   // CH1
    SetRectangles(state.traces[1], 100, 180, 200, 210, 130);  // CH3
    PublishFrame(state);
    Paint();

    const COLORREF ch1 = ChannelColours[1];
    const COLORREF ch3 = ChannelColours[3];
    const Rgb ch1Envelope = Blend(ch1, 0x80, kBlack);
    const Rgb bothEnvelopes = Blend(ch3, 0x80, ch1Envelope);
    struct Probe {
        const char* desc;
        int y;
        Rgb expected;
    };
    const Probe probes[] = {
        {"CH1's envelope over black", 80, ch1Envelope},
        {"CH3's envelope over CH1's", 110, bothEnvelopes},
        {"CH1's band over both envelopes", 135, Blend(ch1, 0xC0, bothEnvelopes)},
        {"CH1's band over CH3's envelope", 150, Blend(ch1, 0xC0, Blend(ch3, 0x80, kBlack))},
        {"CH3's envelope alone", 170, Blend(ch3, 0x80, kBlack)},
        {"CH3's band over black", 205, Blend(ch3, 0xC0, kBlack)},
        {"CH1's mean line", 50, FromColourRef(ch1)},
        {"CH3's mean line over all fills", 130, FromColourRef(ch3)},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.desc);
        const Rgb got = target.At(200, probe.y);
        EXPECT_TRUE(Near(probe.expected, got)) << "expected " << probe.expected << ", got " << got;
    }
    EXPECT_EQ(kBlack, target.At(200, 190)) << "between the fills";
    EXPECT_EQ(kBlack, target.At(320, 80)) << "right of the fills";
}

// The picture that the plot keeps after a Stop is the kept frame's: once
// the run's record is released, nothing else of the run is painted.
TEST_P(PaintPlot, AStopWithoutAKeptFramePaintsTheEmptyPlot) {
    Start(1, 20000.0);
    const std::int16_t counts[] = {3932};
    DeliverConstant(counts);
    Paint();
    ASSERT_EQ(FromColourRef(ChannelColours[0]), target.At(200, RoundToInt32(state.yAxis.Map(1.2f))));

    Stop();
    Paint();
    ExpectEmptyPlot();
}

// The stopped run's picture, kept by the record, is painted on without the
// run's buffers, with the record's drawing objects, with Hold ticked and unticked and
// whether Hold was ticked before the stop, until the next run takes over.
TEST_P(PaintPlot, AKeptFrameIsPaintedUntilTheNextRunWhateverHoldDoes) {
    for (const bool heldBeforeStop : {false, true}) {
        SCOPED_TRACE(heldBeforeStop ? "held before the stop" : "not held");
        Start(1, 20000.0);
        const std::int16_t counts[] = {3932};
        DeliverConstant(counts);
        Paint();
        const std::vector<std::uint32_t> last = target.pixels;
        const int row = RoundToInt32(state.yAxis.Map(1.2f));
        ASSERT_EQ(FromColourRef(ChannelColours[0]), target.At(200, row));

        if (heldBeforeStop) HoldFrame(paint, state.exchange, true);
        KeepFrame(paint);
        Stop();
        for (const bool hold : {false, true, false}) {
            HoldFrame(paint, state.exchange, hold);
            Paint();
            EXPECT_TRUE(target.pixels == last) << (hold ? "held" : "unheld");
        }

        Start(2, 20000.0);  // CH1
        EndKeptFrame(paint);
        Paint();
        EXPECT_NE(FromColourRef(ChannelColours[0]), target.At(200, row)) << "the new run's empty data area";
        const std::int16_t ch1[] = {-1966};
        DeliverConstant(ch1);
        Paint();
        EXPECT_EQ(FromColourRef(ChannelColours[1]), target.At(200, RoundToInt32(state.yAxis.Map(-0.6f))));
        Stop();
    }
}

TEST_P(PaintPlot, LaterPaintsReuseTheFirstBackBuffer) {
    Paint();
    const HBITMAP first = paint.backBitmap;
    ASSERT_NE(nullptr, first);
    Start(15, 50000.0);
    Paint();
    EXPECT_EQ(first, paint.backBitmap);
}

// The DC levels' picture with the measurements table over it: CH0's mean
// line runs through the table's rows and is hidden there; outside the box
// every pixel is as before, inside it only the backing and each row's text
// in its colour; without the table the picture is as before again.
TEST_P(PaintPlot, MeasurementsTableOverTheTracesInsideItsBoxAlone) {
    Start(15, 20000.0);
    Paint();
    const std::vector<std::uint32_t> idle = target.pixels;
    paint.measurementsShown = true;
    Paint();
    EXPECT_TRUE(idle == target.pixels) << "a table before the first half buffer";

    const std::int16_t counts[] = {3932, -1966, 983, -4915};
    paint.measurementsShown = false;
    DeliverConstant(counts);
    Paint();
    const std::vector<std::uint32_t> plain = target.pixels;
    paint.measurementsShown = true;
    Paint();

    // Laid out in the target's font, as the paint lays it out.
    const MeasurementTable table = LayOutMeasurementTable(paint.frame, state.plotRect, layout, TableFontOf(target.dc));
    ASSERT_EQ(5, table.rowCount);
    const PixelRect& box = table.box;
    const int ch0Row = RoundToInt32(state.yAxis.Map(state.block.ToVolts(counts[0], 0)));
    ASSERT_TRUE(ch0Row > box.top && ch0Row < box.bottom) << "CH0's line should pass under the table";
    int changedOutside = 0, strayInside = 0;
    int inColour[kTableRows] = {};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t pixel = target.pixels[y * kWidth + x];
            if (!Inside(box, x, y)) {
                changedOutside += pixel != plain[y * kWidth + x];
                continue;
            }
            if (pixel == 0) continue;
            const int r = (y - table.rows[0].top) / (table.rows[1].top - table.rows[0].top);
            const bool text = r >= 0 && r < table.rowCount && pixel == ArgbOf(table.rows[r].colour, 0);
            if (text) ++inColour[r];
            strayInside += !text;
        }
    }
    EXPECT_EQ(0, changedOutside);
    EXPECT_EQ(0, strayInside) << "pixels neither backing nor text in its row's colour";
    for (int r = 0; r < table.rowCount; ++r) EXPECT_GT(inColour[r], 40) << "row " << r;

    paint.measurementsShown = false;
    Paint();
    EXPECT_TRUE(plain == target.pixels);
}

INSTANTIATE_TEST_SUITE_P(BackBuffers, PaintPlot,
                         testing::Values(BackBuffer::DibSection, BackBuffer::CompatibleBitmap),
                         [](const testing::TestParamInfo<BackBuffer>& info) {
                             return info.param == BackBuffer::DibSection ? "DibSection" : "CompatibleBitmap";
                         });

}  // namespace
