// What the cursors read off a frame's own scans: the values at A and B and
// their deltas against a plain reading of the samples, the measurements
// between them against the same measurements of just those scans, and the
// table's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cursors/cursors.h"
#include "plot_area.h"
#include "readout/cursor_text.h"
#include "scaling/input_ranges.h"

namespace {

// One scan lasts 50 µs at this rate, so a cursor at 0.01235 s stands on scan 247; the scan numbers
// in the tables below come from such products.
constexpr double kRate = 20000.0;

// Two entries, CH1 and CH2, on +-10 V: a ramp with a clipped sample at scan
// 401, and a noisy sine; scans shown without a store.
struct Picture {
    explicit Picture(std::int32_t scanCount = 2000) : samples(static_cast<std::size_t>(scanCount) * 2) {
        for (std::int32_t s = 0; s < scanCount; ++s) {
            // With 2000 scans the ramp runs from -7000 to 6993 counts, far from the 16-bit limits,
            // so the sample planted at scan 401 is the only clipped one.
            samples[s * 2] = s == 401 ? INT16_MAX : static_cast<std::int16_t>(s * 7 - 7000);
            // The sine repeats every 20 scans, which is 1 kHz here. The remainder term adds -5 to
            // 5 counts in a fixed pattern, so the noise is the same on each run and the peak of
            // about 12005 cannot clip.
            const double sine = 12000.0 * std::sin(2.0 * 3.14159265358979 * s / 20.0) + (s * 37 % 11) - 5;
            samples[s * 2 + 1] = static_cast<std::int16_t>(std::lround(sine));
        }
        // This pointer goes into the vector beside it: resizing `samples` would leave it dangling,
        // and a copied Picture would still point at the first one's buffer. The tests build a
        // Picture in place and pass it by reference.
        scans.samples = samples.data();
        scans.scanCount = scanCount;
        scans.channelCount = 2;
        plan.channelCount = 2;
        plan.channels[0] = 1;
        plan.channels[1] = 2;
        plan.actualRate = kRate;
        // The readings below come out right for columns of 1, 2 and 16 scans while this stays 2,
        // so the column width must come from the SpanColumns passed in, not from the plan.
        plan.decimation = 2;
        plan.voltsPerCount[0] = plan.voltsPerCount[1] = VoltsPerCountFor(kRangeBipolar10V);
    }
    std::vector<std::int16_t> samples;
    ShownScans scans;
    PlotPlan plan;
};

Cursors TimeCursorsAt(double a, double b) {
    Cursors cursors;
    cursors.mode = CursorMode::Time;
    cursors.seconds[0] = a;
    cursors.seconds[1] = b;
    return cursors;
}

// The value a cursor at `seconds` shows, read the plain way: every sample
// of the column around the nearest scan, or that sample alone.
double PlainValue(const Picture& p, double seconds, int entry, std::int32_t perColumn, bool* clipped) {
    double nearest = std::round(seconds * kRate);
    // Clamped while still a double, so a time far outside cannot overflow the cast. 9.0 s gives
    // 180000, which becomes 1999.
    nearest = std::fmin(std::fmax(nearest, 0.0), p.scans.scanCount - 1.0);
    const auto scan = static_cast<std::int32_t>(nearest);
    // Columns are counted from scan 0 here, so this reading only fits spans that start there. Scan
    // 402 in columns of 16 gives 400, and the column 400 to 415 takes in the clipped scan 401.
    const std::int32_t first = scan - scan % perColumn;
    double sum = 0.0;
    int n = 0;
    for (std::int32_t s = first; s < first + perColumn && s < p.scans.scanCount; ++s, ++n) {
        const std::int16_t v = p.samples[s * 2 + entry];
        sum += v;
        // The flag is set but not cleared: the caller starts it at false and may pass it for both
        // cursors to learn whether either column clipped.
        if (v == INT16_MAX || v == INT16_MIN) *clipped = true;
    }
    // `n` is at least 1, because the clamped scan itself lies in the column; a column cut short by
    // the end of the picture is averaged over the samples it has.
    return sum / n * p.plan.voltsPerCount[entry];
}

TEST(CursorReadings, ValuesAndDeltasAgainstThePlainReading) {
    struct Row {
        const char* desc;
        double a, b;
        std::int32_t perColumn;
        std::int32_t scanA, scanB;
    };
    const Row rows[] = {
        {"columns of two, B after A", 0.01235, 0.02035, 2, 247, 407},
        {"B before A: the deltas turn", 0.02035, 0.01235, 2, 407, 247},
        {"both on one scan", 0.005, 0.005, 2, 100, 100},
        {"samples drawn: the sample itself", 0.01235, 0.02005, 1, 247, 401},
        {"columns of sixteen around the clipped sample", 0.0, 0.0201, 16, 0, 402},
        {"before the picture and past its end", -1.0, 9.0, 2, 0, 1999},
        {"a time between scans goes to the nearer", 0.0000251, 0.0000249, 1, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        Picture p;
        const Cursors cursors = TimeCursorsAt(row.a, row.b);
        const SpanColumns shown{0, row.perColumn, 2000 / row.perColumn};
        const CursorReading r = ReadCursors(p.plan, p.scans, cursors, shown);
        // ASSERT leaves the test at once, since the fields compared below mean nothing in an
        // invalid reading.
        ASSERT_TRUE(r.valid);
        ASSERT_EQ(2, r.entries);
        EXPECT_EQ(row.scanA, r.scan[0]);
        EXPECT_EQ(row.scanB, r.scan[1]);
        // The difference is taken between the scans read, not the times asked for: 0.0000251 s and
        // 0.0000249 s land on scans 1 and 0, which gives -50 µs.
        EXPECT_DOUBLE_EQ((row.scanB - row.scanA) / kRate, r.DeltaSeconds());
        for (int j = 0; j < 2; ++j) {
            bool clipped = false;
            const double a = PlainValue(p, row.a, j, row.perColumn, &clipped);
            const double b = PlainValue(p, row.b, j, row.perColumn, &clipped);
            // One count is about 0.0003 V, so even one count wrong in a 16-scan mean shifts the
            // value by about 0.00002 V, far beyond this tolerance.
            EXPECT_NEAR(a, r.volts[0][j], 1e-9);
            EXPECT_NEAR(b, r.volts[1][j], 1e-9);
            EXPECT_NEAR(b - a, r.DeltaVolts(j), 1e-9);
            EXPECT_EQ(clipped, r.clipped[j]);
        }
    }
}

TEST(CursorReadings, NothingToReadWithoutScans) {
    Picture p;
    Cursors cursors;
    cursors.mode = CursorMode::Time;
    ShownScans none;
    EXPECT_FALSE(ReadCursors(p.plan, none, cursors, SpanColumns{}).valid);
    // The scans are there this time; a zero rate alone must make the reading invalid, as no time
    // can be turned into a scan.
    p.plan.actualRate = 0.0;
    EXPECT_FALSE(ReadCursors(p.plan, p.scans, cursors, SpanColumns{}).valid);
    EXPECT_EQ(0, ScansBetween(cursors, 0.0, 100).count);
}

// The columns of a zoomed picture need not start at scan 0.
TEST(CursorReadings, ColumnsFromAFirstScan) {
    // Columns of six from scan 4 start at 4, 10, 16 and so on, so scan 12 reads 10 to 15.
    EXPECT_EQ(10, ScansReadAt(12, SpanColumns{4, 6, 16}, 100).first);
    EXPECT_EQ(6, ScansReadAt(12, SpanColumns{4, 6, 16}, 100).count);
    EXPECT_EQ(0, ScansReadAt(1, SpanColumns{4, 6, 16}, 100).first);  // the column before, cut at scan 0
    EXPECT_EQ(4, ScansReadAt(1, SpanColumns{4, 6, 16}, 100).count);
    // Scan 99 falls in the column 96 to 111, of which only 96 to 99 exist.
    EXPECT_EQ(4, ScansReadAt(99, SpanColumns{0, 16, 6}, 100).count);  // cut at the end
}

// A press puts a cursor on a column's first scan, or on a sample, through
// the zoom's mapping; the cursor is drawn back on the pixel pressed, and
// the arrows step it by a column or a sample, within the picture.
TEST(CursorPlaces, PressAndStepThroughTheColumnsShown) {
    const PixelRect area = kDataArea500x300;
    struct Row {
        const char* desc;
        SpanColumns shown;
        double x;
        std::int32_t scan;      // where the press puts the cursor
        std::int32_t stepped;   // one step later
    };
    // Forty drawn samples have 39 gaps over 445 pixels, so sample 8 lies at 44 + 8 * 445 / 39,
    // about 135.3, and is scan 1208.
    const Row rows[] = {
        {"the whole picture, two scans a column", {0, 2, 1000}, 44.0, 0, 2},
        {"zoomed, columns of four from scan 500", {500, 4, 100}, 44.0 + 45.0, 500 + 4 * 10, 544},
        {"samples drawn", {1200, 1, 40}, 44.0 + 8 * 445.0 / 39, 1208, 1209},
        {"pressed past the right edge, stepped at the last scan", {0, 1, 2000}, 900.0, 1999, 1999},
        {"pressed before the picture", {0, 2, 1000}, -50.0, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const double seconds = CursorSecondsAtX(row.x, kRate, row.shown, area, 2000);
        EXPECT_EQ(row.scan, ScanAtSeconds(seconds, kRate, 2000));
        EXPECT_EQ(row.stepped, ScanAtSeconds(CursorSecondsStepped(seconds, +1, kRate, row.shown, 2000), kRate, 2000));
        // In the row at the last scan this lies on scan 2000, one past the end. The expected 1998
        // needs it brought back to 1999 before the step is taken.
        const double fromStepped = seconds + row.shown.decimation / kRate;
        EXPECT_EQ(row.stepped - row.shown.decimation,
                  ScanAtSeconds(CursorSecondsStepped(fromStepped, -1, kRate, row.shown, 2000), kRate, 2000));
        // A press outside the area is clamped to an end of the picture, so its pixel cannot come
        // back.
        if (row.x >= area.left && row.x < area.right) {
            EXPECT_NEAR(row.x, CursorX(seconds, kRate, row.shown, area), 0.5);
        }
    }
    // A cursor left of a zoomed span lies left of the data area.
    EXPECT_LT(CursorX(100 / kRate, kRate, SpanColumns{500, 4, 100}, area), area.left);
    EXPECT_EQ(0, ScanAtSeconds(CursorSecondsStepped(0.0, -1, kRate, SpanColumns{0, 2, 1000}, 2000), kRate, 2000));
}

TEST(CursorPlaces, APressTakesTheCursorUnderItOrPlacesOne) {
    const CursorSpots spots{{100, 140}, true, {50, 200}};
    struct Row {
        const char* desc;
        std::int32_t x, y;
        bool shift;
        CursorGrab grab;
    };
    // Shift decides before nearness does, and a time cursor wins where it crosses a voltage
    // cursor. A press 3 pixels from B still takes it.
    const Row rows[] = {
        {"on A", 101, 120, false, CursorGrab::A},
        {"beside B", 137, 120, false, CursorGrab::B},
        {"on A with Shift: B placed there", 100, 120, true, CursorGrab::B},
        {"on V2", 300, 198, false, CursorGrab::V2},
        {"on A where V1 runs: the time cursor", 99, 50, false, CursorGrab::A},
        {"on nothing: A placed", 300, 120, false, CursorGrab::A},
        {"on nothing with Shift: B placed", 300, 120, true, CursorGrab::B},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(row.grab, CursorAt(spots, row.x, row.y, row.shift));
    }
    // With the voltage cursors off, a press exactly at V2's height must not take V2; it places A.
    const CursorSpots timeOnly{{100, 140}, false, {50, 200}};
    EXPECT_EQ(CursorGrab::A, CursorAt(timeOnly, 300, 200, false));
}

// On, the cursors come into the span shown; a change of mode leaves those
// already on where the user put them.
TEST(CursorPlaces, ModesPlaceTheCursorsThatComeOn) {
    Cursors cursors;
    // Cursors that come on stand at a third and two thirds of the span, and the voltage pair at
    // plus and minus half the 2 V axis.
    cursors = CursorsInMode(cursors, CursorMode::Time, 0.0, 0.09, 2.0f);
    EXPECT_DOUBLE_EQ(0.03, cursors.seconds[0]);
    EXPECT_DOUBLE_EQ(0.06, cursors.seconds[1]);
    cursors.seconds[0] = 0.01;
    cursors = CursorsInMode(cursors, CursorMode::TimeAndVoltage, 0.0, 0.09, 2.0f);
    EXPECT_DOUBLE_EQ(0.01, cursors.seconds[0]);
    EXPECT_DOUBLE_EQ(1.0, cursors.volts[0]);
    EXPECT_DOUBLE_EQ(-1.0, cursors.volts[1]);
    EXPECT_TRUE(cursors.VoltageOn());
    cursors = CursorsInMode(cursors, CursorMode::Off, 0.0, 0.09, 2.0f);
    EXPECT_FALSE(cursors.TimeOn());
    // The wish to measure may stay set while the cursors are off, but it takes effect only with
    // them on.
    cursors.measureBetween = true;
    EXPECT_FALSE(cursors.MeasuringBetween());
}

TEST(MeasureBetweenCursors, AsTheSameMeasurementOfJustThoseScans) {
    struct Row {
        const char* desc;
        double a, b;
    };
    const Row rows[] = {
        {"several periods", 0.0012, 0.0061},
        {"B before A", 0.0061, 0.0012},
        {"one scan", 0.003, 0.003},
        {"the whole picture", 0.0, 1.0},
        {"over the clipped sample", 0.019, 0.0215},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        Picture p;
        const Cursors cursors = TimeCursorsAt(row.a, row.b);
        // The span runs from the earlier scan whichever cursor that is; the copy below needs a
        // count that is not negative.
        const ScanSpan span = ScansBetween(cursors, kRate, p.scans.scanCount);
        ChannelMeasurements between[kMaxChannels];
        MeasureScans(p.scans, span, between);

        // Samples are interleaved, two to a scan, hence the factor 2 on both ends.
        const std::vector<std::int16_t> alone(p.samples.begin() + span.first * 2,
                                              p.samples.begin() + (span.first + span.count) * 2);
        ChannelMeasurements expected[kMaxChannels];
        MeasureChannels(alone.data(), span.count, 2, expected);
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(expected[j].samples, between[j].samples);
            EXPECT_EQ(expected[j].minimum, between[j].minimum);
            EXPECT_EQ(expected[j].maximum, between[j].maximum);
            EXPECT_EQ(expected[j].sum, between[j].sum);
            EXPECT_EQ(expected[j].sumOfSquares, between[j].sumOfSquares);
            EXPECT_EQ(expected[j].RegularPeriodScans(), between[j].RegularPeriodScans());
            EXPECT_EQ(expected[j].rising.count, between[j].rising.count);
            // The copy starts at its own scan 0, so equality means crossings are counted from the
            // start of the span, not of the picture.
            EXPECT_EQ(expected[j].falling.first, between[j].falling.first);
        }
    }
    // A span of several periods measures the sine's own period.
    Picture p;
    ChannelMeasurements m[kMaxChannels];
    // These 98 scans hold nearly five periods of 20.
    MeasureScans(p.scans, ScanSpan{24, 98}, m);
    EXPECT_NEAR(20.0, m[1].RegularPeriodScans(), 0.5);
}

std::wstring RowText(const CursorRowText& row) {
    std::wstring text;
    for (const ReadoutLine& cell : row.cells) {
        // Empty cells are left out, so an expected string lists just the filled ones, in order.
        if (cell.text[0] == L'\0') continue;
        if (!text.empty()) text += L"  ";
        text += cell.text;
    }
    return text;
}

TEST(CursorTable, TimesChannelsAndVolts) {
    Picture p;
    Cursors cursors;
    cursors.mode = CursorMode::TimeAndVoltage;
    cursors.seconds[0] = 0.01235;
    cursors.seconds[1] = 0.02035;
    cursors.volts[0] = 1.2;
    cursors.volts[1] = -0.35;
    const CursorReading r = ReadCursors(p.plan, p.scans, cursors, SpanColumns{0, 1, 2000});
    const CursorTexts t = CursorTableTexts(p.plan, r, cursors, 2.0f, 0.1);
    ASSERT_EQ(4, t.rowCount);
    EXPECT_EQ(L"A  12.35 ms  B  20.35 ms  \u0394t  8.000 ms  1/\u0394t  125.0 Hz", RowText(t.rows[0]));
    // CH1's ramp: scan 247 is -5271 counts, scan 407 is -4151.
    EXPECT_EQ(L"CH1  -1.609 V  -1.267 V  \u0394V  0.342 V", RowText(t.rows[1]));
    EXPECT_EQ(1, t.rows[1].physicalChannel);
    EXPECT_EQ(2, t.rows[2].physicalChannel);
    // Here 1.550 is V1 less V2, while a channel's difference is B less A.
    EXPECT_EQ(L"V1  1.200 V  V2  -0.350 V  \u0394V  1.550 V", RowText(t.rows[3]));
    EXPECT_EQ(-1, t.rows[3].physicalChannel);

    // The clipped sample at B, and millivolts on a small axis.
    cursors.mode = CursorMode::Time;
    cursors.seconds[1] = 401 / kRate;
    const CursorReading clipped = ReadCursors(p.plan, p.scans, cursors, SpanColumns{0, 1, 2000});
    const CursorTexts c = CursorTableTexts(p.plan, clipped, cursors, 0.05f, 0.1);
    ASSERT_EQ(3, c.rowCount);
    // Full scale is 32767 counts, one short of 10 V, hence 9999.69 mV.
    EXPECT_EQ(L"CH1  -1608.58 mV  9999.69 mV  \u0394V  11608.28 mV  clipped", RowText(c.rows[1]));

    cursors.mode = CursorMode::Off;
    // The reading passed in is still a valid one; the mode alone empties the table.
    EXPECT_EQ(0, CursorTableTexts(p.plan, r, cursors, 2.0f, 0.1).rowCount);
}

TEST(CursorTable, TimeDifferences) {
    struct Row {
        double seconds;
        const wchar_t* delta;
        const wchar_t* inverse;
    };
    // A zero difference has no inverse and shows a dash, and a negative one loses its sign there.
    // 999.97 Hz would round to 1000.0 Hz, so it moves up to kHz.
    const Row rows[] = {
        {0.001, L"1.000 ms", L"1.000 kHz"},
        {-0.008, L"-8.000 ms", L"125.0 Hz"},
        {0.0, L"0 s", L"\u2014"},
        {1.0 / 999.97, L"1.000 ms", L"1.000 kHz"},  // the unit chosen after rounding
        {0.00005, L"50.00 \u00B5s", L"20.00 kHz"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(std::wstring(row.delta), FormatTimeDifference(row.seconds).text);
        EXPECT_EQ(std::wstring(row.inverse), FormatInverseTime(row.seconds).text);
    }
    // The decimals are enough to tell neighbouring scans apart: 5 ms at 200 scans a second needs
    // three in seconds, and 0.5 µs at 2,000,000 needs one in microseconds.
    EXPECT_EQ(std::wstring(L"2.500 s"), FormatCursorTime(2.5, 20.0, 200.0).text);
    EXPECT_EQ(std::wstring(L"250.5 \u00B5s"), FormatCursorTime(0.0002505, 0.005, 2000000.0).text);
}

}  // namespace
