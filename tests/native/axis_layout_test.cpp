/*
 * Pins the tick rows, tick columns and label texts computed for the plot's two axes against
 * numbers worked out by hand. Two helpers build axes as the plot would hold them: the value axis
 * gets a symmetric range and a map, the time axis gets pixels only, since its length comes from
 * the scan count and rate passed beside it. Fixed data areas exercise rounding, while areas
 * derived for higher DPI check that offsets scale with the layout. Empty ranges, unusable lengths
 * and an axis without pixels must yield a tick count of 0.
 */
#include "plot/axis_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/plot_layout.h"
#include "plot_area.h"

namespace {

// The value axis as the autoscale leaves it: -b on the bottom row, +b on the top row.
Axis ValueAxis(const PixelRect& plotRect, float b) {
    // Zero-initialised, so b = 0 gives an axis whose value range has no width but whose pixels are
    // set.
    Axis axis = {};
    axis.value.Set(-b, b);
    // Rows grow downward, so the low value takes the larger row. The rectangle's bottom is
    // exclusive, hence the - 1: here 275 down to 8, a span of 267 rows.
    axis.pixel.Set(static_cast<float>(plotRect.bottom - 1), static_cast<float>(plotRect.top));
    // Called last, once both the value and the pixel range are in place.
    axis.UpdateMap();
    return axis;
}

// The value range stays zero and the map is not updated: the time ticks must come from these
// pixels and the length alone.
Axis TimeAxis(const PixelRect& plotRect) {
    Axis axis = {};
    axis.pixel.Set(static_cast<float>(plotRect.left), static_cast<float>(plotRect.right - 1));
    return axis;
}

// Collects only the first count labels, so comparing the whole vector also checks how many ticks
// there are.
std::vector<std::wstring> ValueLabels(float b) {
    const ValueAxisTicks ticks = ValueAxisTicksOf(ValueAxis(kDataArea500x300, b), kDataArea500x300, PlotLayout{});
    std::vector<std::wstring> texts;
    for (int i = 0; i < ticks.count; ++i) texts.push_back(TextOf(ticks.labels[i]));
    return texts;
}

// At b = 10 a value v lands on row 275 - 267 * (v + 10) / 20; for -5 that is 275 - 66.75 = 208.25,
// drawn on row 208.
TEST(ValueAxisTicks, LongTicksOnTheRowsTheirValuesMapTo) {
    const ValueAxisTicks ticks = ValueAxisTicksOf(ValueAxis(kDataArea500x300, 10.0f), kDataArea500x300, PlotLayout{});

    // -10, -5, 0, 5, 10 map to 275, 208.25, 141.5 (ties to even: 142), 74.75, 8.
    const std::int32_t longRows[] = {275, 208, 142, 75, 8};
    // Midpoints -7.5, -2.5, 2.5, 7.5 map to 241.625, 174.875, 108.125, 41.375.
    const std::int32_t shortRows[] = {242, 175, 108, 41};
    // Both arrays run from the lowest value up, so the row numbers fall. There is one short tick
    // fewer than long ones because they sit between neighbours.
    for (int i = 0; i < kValueTicks; ++i) {
        EXPECT_EQ(longRows[i], ticks.longRows[i]) << i;
        EXPECT_EQ(longRows[i] + 4, ticks.labelBaselines[i]) << i;
    }
    for (int i = 0; i < kValueTicks - 1; ++i) EXPECT_EQ(shortRows[i], ticks.shortRows[i]) << i;

    // From is inclusive and To is one past the last column. Measured from the data area's left
    // column, 44, the unscaled offsets are 12, 3, 9, 4 and 13.
    EXPECT_EQ(32, ticks.longFrom);  // nine columns, 32 to 40
    EXPECT_EQ(41, ticks.longTo);
    EXPECT_EQ(35, ticks.shortFrom);  // five columns, 35 to 39
    EXPECT_EQ(40, ticks.shortTo);
    EXPECT_EQ(31, ticks.labelRight);
}

TEST(ValueAxisTicks, OutermostTicksOnTheDataAreasEdgeRowsAndZeroInTheMiddle) {
    struct Row {
        const char* desc;
        PixelRect plotRect;
        float b;
        std::int32_t zeroRow;
    };
    // The zero row is the midpoint of the edge rows, with ties to even: (275 + 8) / 2 = 141.5
    // gives 142.
    const Row rows[] = {
        {"span 267, not a multiple of 4", kDataArea500x300, 10.0f, 142},
        {"613 x 284 control at 96 DPI", DataAreaOf(613, 284, PlotLayoutFor(96)), 2.0f, 134},
        {"963 x 405 control at 144 DPI", DataAreaOf(963, 405, PlotLayoutFor(144)), 0.002f, 190},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        // The default layout is enough even for the 144 DPI area, as only rows are checked here
        // and they follow from the rectangle.
        const ValueAxisTicks ticks = ValueAxisTicksOf(ValueAxis(row.plotRect, row.b), row.plotRect, PlotLayout{});
        EXPECT_EQ(row.plotRect.bottom - 1, ticks.longRows[0]);
        EXPECT_EQ(row.zeroRow, ticks.longRows[2]);
        EXPECT_EQ(row.plotRect.top, ticks.longRows[4]);
        // Strict comparisons: a short tick may not share a row with either long neighbour after
        // rounding.
        for (int i = 0; i < kValueTicks - 1; ++i) {
            EXPECT_LT(ticks.longRows[i + 1], ticks.shortRows[i]);
            EXPECT_GT(ticks.longRows[i], ticks.shortRows[i]);
        }
    }
}

// Every end the autoscale can choose below 1 V, and some above it.
TEST(ValueAxisTicks, LabelsInVoltsOrBelowATenthOfAVoltInMillivoltsWithTheDecimalsTheirStepNeeds) {
    struct Row {
        float b;
        std::vector<std::wstring> labels;
    };
    // The step is b / 2 and sets the decimals for the whole axis: 0.5 steps by 0.25 and needs two,
    // so its end reads 0.50. Zero stays a bare 0, without decimals or unit.
    const Row rows[] = {
        {10.0f, {L"-10", L"-5", L"0", L"5", L"10"}},
        {5.0f, {L"-5.0", L"-2.5", L"0", L"2.5", L"5.0"}},
        {2.0f, {L"-2", L"-1", L"0", L"1", L"2"}},
        {1.0f, {L"-1.0", L"-0.5", L"0", L"0.5", L"1.0"}},
        {0.5f, {L"-0.50", L"-0.25", L"0", L"0.25", L"0.50"}},
        {0.2f, {L"-0.2", L"-0.1", L"0", L"0.1", L"0.2"}},
        {0.1f, {L"-0.10", L"-0.05", L"0", L"0.05", L"0.10"}},
        {0.05f, {L"-50m", L"-25m", L"0", L"25m", L"50m"}},
        {0.02f, {L"-20m", L"-10m", L"0", L"10m", L"20m"}},
        {0.01f, {L"-10m", L"-5m", L"0", L"5m", L"10m"}},
        {0.005f, {L"-5.0m", L"-2.5m", L"0", L"2.5m", L"5.0m"}},
        {0.002f, {L"-2m", L"-1m", L"0", L"1m", L"2m"}},
        // 10 characters fit exactly; 11 do not, and that label is left out.
        {1e9f, {L"(not drawn)", L"-500000000", L"0", L"500000000", L"1000000000"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.b);
        EXPECT_EQ(row.labels, ValueLabels(row.b));
    }
}

// Before the first half buffer of a run the value range is still empty.
TEST(ValueAxisTicks, NoneWhileTheValueRangeIsEmpty) {
    // The range runs from -0 to 0, so there is no span to divide into steps.
    EXPECT_TRUE(ValueLabels(0.0f).empty());
}

// At 144 DPI the unscaled offsets grow by 1.5 and round ties to even: 12 to 18, 3 to 4.5 and so 4,
// 9 to 13.5 and so 14, 4 to 6. The left column itself moves from 44 to 66.
TEST(ValueAxisTicks, OffsetsFollowTheLayout) {
    const PixelRect plotRect = DataAreaOf(963, 405, PlotLayoutFor(144));
    const ValueAxisTicks ticks = ValueAxisTicksOf(ValueAxis(plotRect, 10.0f), plotRect, PlotLayoutFor(144));
    EXPECT_EQ(66 - 18, ticks.longFrom);
    EXPECT_EQ(66 - 4, ticks.longTo);
    EXPECT_EQ(66 - 14, ticks.shortFrom);
    EXPECT_EQ(66 - 6, ticks.shortTo);
    EXPECT_EQ(66 - 20, ticks.labelRight);  // 19.5 to the even neighbour
    EXPECT_EQ(ticks.longRows[3] + 6, ticks.labelBaselines[3]);
}

// The axis length is scansPerHalf / actualRate, for example 1792 / 20000 = 89.6 ms.
struct TimeRow {
    const char* desc;
    std::int32_t scansPerHalf;
    double actualRate;
    std::vector<std::wstring> labels;
    std::vector<std::int32_t> columns;  // empty: not checked
};

TEST(TimeAxisTicks, OneTickPerStepFromZeroToTheHalfBuffersLength) {
    // A tick at time t falls on column 44 + 445 * t / length. For 89.6 ms the 10 ms tick is at
    // 93.67, so 94, and the last whole step that fits is 80 ms, giving nine ticks. Unlike on the
    // value axis, zero carries the unit here.
    const TimeRow rows[] = {
        {"20,000 Sa/s, 89.6 ms", 1792, 20000.0,
         {L"0m", L"10m", L"20m", L"30m", L"40m", L"50m", L"60m", L"70m", L"80m"},
         {44, 94, 143, 193, 243, 292, 342, 392, 441}},
        {"1,000 Sa/s, 256 ms", 256, 1000.0,
         {L"0m", L"50m", L"100m", L"150m", L"200m", L"250m"},
         {44, 131, 218, 305, 392, 479}},
        {"10,240 Sa/s, exactly 100 ms: the last tick on the right column", 1024, 10240.0,
         {L"0m", L"10m", L"20m", L"30m", L"40m", L"50m", L"60m", L"70m", L"80m", L"90m", L"100m"},
         {44, 88, 133, 178, 222, 266, 311, 356, 400, 444, 489}},  // halves to even: 44.5 to 44, 133.5 to 134
        {"100,000 Sa/s, 99.84 ms", 9984, 100000.0,
         {L"0m", L"10m", L"20m", L"30m", L"40m", L"50m", L"60m", L"70m", L"80m", L"90m"},
         {}},
        {"2,000,000 Sa/s, 32.768 ms", 65536, 2000000.0,
         {L"0m", L"5m", L"10m", L"15m", L"20m", L"25m", L"30m"},
         {44, 112, 180, 248, 316, 384, 451}},
        {"65.536 s: plain seconds", 65536, 1000.0,
         {L"0", L"10", L"20", L"30", L"40", L"50", L"60"},
         {}},
        {"25.6 us: microseconds", 256, 10e6,
         {L"0\u00B5", L"5\u00B5", L"10\u00B5", L"15\u00B5", L"20\u00B5", L"25\u00B5"},
         {}},
    };
    for (const TimeRow& row : rows) {
        SCOPED_TRACE(row.desc);
        const TimeAxisTicks ticks = TimeAxisTicksOf(TimeAxis(kDataArea500x300), kDataArea500x300, PlotLayout{},
                                                    row.scansPerHalf, row.actualRate);
        // Copied out up to count, so a missing or surplus tick fails the comparison as well as a
        // wrong one.
        std::vector<std::wstring> labels;
        std::vector<std::int32_t> columns;
        for (int i = 0; i < ticks.count; ++i) {
            labels.push_back(TextOf(ticks.labels[i]));
            columns.push_back(ticks.columns[i]);
        }
        EXPECT_EQ(row.labels, labels);
        if (!row.columns.empty()) {
            EXPECT_EQ(row.columns, columns);
        }
        // The tick rows hang below the data area, whose exclusive bottom is 276: offsets 2 and 8,
        // whatever the time scale.
        EXPECT_EQ(278, ticks.tickFrom);
        EXPECT_EQ(284, ticks.tickTo);
    }
}

TEST(TimeAxisTicks, NoTicksWhenTheLengthIsNotAPositiveFiniteNumber) {
    struct Row {
        const char* desc;
        std::int32_t scansPerHalf;
        double actualRate;
    };
    // The quotient of scans and rate is in turn infinite, NaN, negative, zero and NaN again (0 /
    // 0), so a check for zero alone would not cover them.
    const Row rows[] = {
        {"rate 0", 256, 0.0},
        {"rate NaN", 256, std::nan("")},
        {"negative rate", 256, -1000.0},
        {"no scans", 0, 20000.0},
        {"rate 0 and no scans", 0, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(0, TimeAxisTicksOf(TimeAxis(kDataArea500x300), kDataArea500x300, PlotLayout{}, row.scansPerHalf,
                                     row.actualRate)
                         .count);
    }
}

// Before the program's first half buffer the time axis has no pixels: its
// ticks would all fall on column 0.
TEST(TimeAxisTicks, NoneWhileTheAxisHasNoPixels) {
    // The scans and rate are the valid 89.6 ms pair used above, so the count of 0 can only come
    // from the empty axis.
    EXPECT_EQ(0, TimeAxisTicksOf(Axis{}, kDataArea500x300, PlotLayout{}, 1792, 20000.0).count);
}

TEST(TimeAxisTicks, RowsFollowTheLayout) {
    const PixelRect plotRect = DataAreaOf(963, 405, PlotLayoutFor(192));
    const TimeAxisTicks ticks = TimeAxisTicksOf(TimeAxis(plotRect), plotRect, PlotLayoutFor(192), 1792, 20000.0);
    // At 192 DPI the row offsets 2 and 8 double to 4 and 16.
    EXPECT_EQ(plotRect.bottom + 4, ticks.tickFrom);
    EXPECT_EQ(plotRect.bottom + 16, ticks.tickTo);
    // Time zero belongs on the data area's first column at this scale too.
    EXPECT_EQ(plotRect.left, ticks.columns[0]);
}

}  // namespace
