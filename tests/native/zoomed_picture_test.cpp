// What a zoomed picture shows besides its traces: the time axis's ticks and
// labels, the status line's span, the trigger's mark on the span, the
// readout of the span's columns and the scans that Copy data copies.
#include <gtest/gtest.h>

#include <string>

#include "acquisition_fixture.h"
#include "plot/axis_layout.h"
#include "plot/trigger_status.h"
#include "plot/zoomed_frame.h"
#include "readout/data_text.h"
#include "readout/readout.h"

namespace {

std::wstring LabelText(const AxisLabel& label) { return std::wstring(label.text, label.count > 0 ? label.count : 0); }

// A data area of 1,024 columns, one pixel each.
constexpr PixelRect kWide{44, 8, 1068, 276};

TEST(ZoomedTimeAxis, TicksAtWholeStepsWithTheirTimesFromThePicturesLeftEdge) {
    const struct {
        const char* desc;
        ShownSpan span;
        double rate;
        const wchar_t* first;
        const wchar_t* last;
        int count;
    } cases[] = {
        // 2.048 to 4.094 ms at the right column: a tenth of that is 205 µs,
        // the step 500 µs.
        {"x16 of 2 MS/s", {4096, 4096}, 2e6, L"2500\u00B5", L"4000\u00B5", 4},
        // 16 scans, 7.5 µs across: steps of 1 µs.
        {"the deepest of 2 MS/s", {40000, 16}, 2e6, L"20000\u00B5", L"20007\u00B5", 8},
        // 0.256 s at 1 kS/s, zoomed x2 from its start: 0 to 127 ms by 20 ms.
        {"x2 of 1 kS/s", {0, 128}, 1e3, L"0m", L"120m", 7},
    };
    const PlotLayout layout;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.desc);
        const SpanColumns columns = ColumnsOfSpan(row.span, 1024);
        const TimeAxisTicks ticks = SpanTimeAxisTicksOf(columns, kWide, layout, row.rate);
        ASSERT_EQ(row.count, ticks.count);
        EXPECT_EQ(std::wstring(row.first), LabelText(ticks.labels[0]));
        EXPECT_EQ(std::wstring(row.last), LabelText(ticks.labels[ticks.count - 1]));
        for (int i = 0; i < ticks.count; ++i) {
            EXPECT_GE(ticks.columns[i], kWide.left);
            EXPECT_LT(ticks.columns[i], kWide.right);
            if (i > 0) {
                EXPECT_GT(ticks.columns[i], ticks.columns[i - 1]);
            }
        }
    }
    // 2500 µs lies 452 µs (904 scans, 226 columns of 4) into the span.
    const TimeAxisTicks x16 = SpanTimeAxisTicksOf(ColumnsOfSpan({4096, 4096}, 1024), kWide, layout, 2e6);
    EXPECT_EQ(kWide.left + 226, x16.columns[0]);
    const SpanColumns empty = ColumnsOfSpan({0, 0}, 1024);
    EXPECT_EQ(0, SpanTimeAxisTicksOf(empty, kWide, layout, 2e6).count);
    EXPECT_EQ(0, SpanTimeAxisTicksOf(ColumnsOfSpan({0, 4096}, 1024), kWide, layout, 0.0).count);
}

TEST(ZoomStatus, TheFactorAndTheSpanAfterTheTriggersText) {
    const struct {
        const char* desc;
        std::int32_t factor;
        ShownSpan span;
        double rate;
        const wchar_t* text;
    } cases[] = {
        {"x16 of a 32.8 ms picture", 16, {4096, 4096}, 2e6, L"\u00D716  2.05\u20134.10 ms"},
        {"the deepest", 4096, {40000, 16}, 2e6, L"\u00D74096  20.00000\u201320.00800 ms"},
        {"in microseconds", 64, {0, 1024}, 2e6, L"\u00D764  0\u2013512 \u00B5s"},
        {"in seconds", 2, {50000, 50000}, 1e5, L"\u00D72  0.500\u20131.000 s"},
        {"unzoomed: nothing", 1, {0, 65536}, 2e6, L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(std::wstring(row.text), std::wstring(ZoomStatusText(row.factor, row.span, row.rate).text));
    }
    ReadoutLine trigger = {};
    std::swprintf(trigger.text, kReadoutChars, L"CH0 \u2191 1.20 V  Trig'd");
    const ReadoutLine zoom = ZoomStatusText(16, {4096, 4096}, 2e6);
    EXPECT_EQ(std::wstring(L"CH0 \u2191 1.20 V  Trig'd  \u00D716  2.05\u20134.10 ms"),
              std::wstring(JoinedStatus(trigger, zoom).text));
    EXPECT_EQ(std::wstring(zoom.text), std::wstring(JoinedStatus(ReadoutLine{}, zoom).text));
}

TEST(ZoomedMark, TheCrossingOnTheSpansColumnsAndHiddenOutsideThem) {
    const TriggerMark mark{true, 0, 102, 0.5f};  // scan 6,528 of a plan of 64 scans a column
    const struct {
        const char* desc;
        ShownSpan span;
        bool shown;
        std::int32_t column;
    } cases[] = {
        {"inside", {5712, 8192}, true, 102},
        {"at the span's first scan", {6528, 4096}, true, 0},
        {"before the span", {6529, 4096}, false, -1},
        {"after the span", {0, 4096}, false, 1632},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.desc);
        const TriggerMark moved = MarkOnSpan(mark, 64, ColumnsOfSpan(row.span, 1024));
        EXPECT_EQ(row.shown, moved.shown);
        EXPECT_EQ(row.column, moved.column);
        EXPECT_EQ(0.5f, moved.levelVolts);
    }
}

// CH0 and CH1 at 2 MS/s over the 1,024 columns' data area: a ramp of one
// count a scan on CH0 and its negative on CH1.
struct RampFrame : Acquisition {
    RampFrame() : Acquisition(kWide) {
        EXPECT_TRUE(Start(0b0011, 2e6));
        EXPECT_TRUE(DeliverScans([](std::int32_t s, int j) -> std::int16_t {
            return static_cast<std::int16_t>(j == 0 ? s / 2 : -s / 2);
        }));
        TakeFrame(state->exchange, frame);
    }
    PlotFrame frame;
};

TEST(ZoomedPicture, TheReadoutReadsTheSpansColumnsAndItsSamples) {
    RampFrame f;
    ZoomView view;
    EXPECT_EQ(&f.frame, &ZoomedFrameOf(view, f.frame, kWide)) << "unzoomed, the frame itself";
    EXPECT_FALSE(view.shown);

    view.zoom = TimeZoom{16, 4096};
    const PlotFrame& x16 = ZoomedFrameOf(view, f.frame, kWide);
    ASSERT_TRUE(view.shown);
    EXPECT_EQ(4, x16.plan.decimation);
    // Column 100 holds scans 4,496 to 4,499: the time of its first.
    const std::wstring text = ReadoutAt(x16, ColumnAt(x16, kWide.left + 100), view.span.first).text;
    EXPECT_EQ(0u, text.find(L"t = 2.248 ms")) << std::string(text.begin(), text.end());
    EXPECT_EQ(f.frame.measurements[0].samples, x16.measurements[0].samples) << "the whole picture's";

    view.zoom = TimeZoom{4096, 40000};
    const PlotFrame& deepest = ZoomedFrameOf(view, f.frame, kWide);
    ASSERT_EQ(1, deepest.plan.decimation);
    ASSERT_EQ(16, deepest.plan.columns);
    // The pixel nearest sample 40,005 (68 pixels apart each).
    const std::int32_t sample = ColumnAt(deepest, kWide.left + 5 * 68 + 30);
    EXPECT_EQ(5, sample);
    EXPECT_EQ(static_cast<float>(20002 * f.frame.plan.voltsPerCount[0]), deepest.traces[0].columnVolts[5].mean);
}

TEST(ZoomedPicture, CopyDataCopiesTheSpansScansTimedFromThePicturesLeftEdge) {
    RampFrame f;
    ZoomView view;
    view.zoom = TimeZoom{4096, 40000};
    const std::wstring text = DataText(f.frame.plan, f.frame.scans, L".", SpanUnderZoom(view, f.frame));
    std::size_t lines = 0;
    for (wchar_t c : text) lines += c == L'\n';
    EXPECT_EQ(1u + 16u, lines) << "the header and the span's scans";
    EXPECT_NE(std::wstring::npos, text.find(L"\r\n0.0200000\t")) << "scan 40,000 at 20 ms";
    EXPECT_NE(std::wstring::npos, text.find(L"\r\n0.0200075\t")) << "its last, scan 40,015";
    EXPECT_EQ(std::wstring::npos, text.find(L"\r\n0.0200080\t"));

    view.zoom = TimeZoom{};
    const std::wstring whole = DataText(f.frame.plan, f.frame.scans, L".", SpanUnderZoom(view, f.frame));
    EXPECT_EQ(DataText(f.frame.plan, f.frame.scans, L"."), whole);
}

}  // namespace
