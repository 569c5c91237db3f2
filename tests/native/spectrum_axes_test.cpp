// The spectrum's axes: frequency labels by the time axis's rules, decades on
// the log axis, the level axis's ticks, and the maps between
// frequencies, levels and pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/plot_layout.h"
#include "plot/spectrum_axis_layout.h"
#include "plot_area.h"
#include "scaling/spectrum_scale.h"

namespace {

// Builds linear and log scales and checks the tick layouts and pixel maps worked from them over
// one fixed data area. The label test goes through this helper, which copies a scale's tick labels
// into strings; the column and level tests read the tick structs directly, and the last test feeds
// the result of one map into the other. The area's right and bottom edges are exclusive, so its
// last column is 489 and its lowest row 275.
std::vector<std::wstring> FrequencyLabels(const SpectrumScale& scale) {
    const TimeAxisTicks ticks = FrequencyAxisTicksOf(scale, kDataArea500x300, PlotLayout{});
    std::vector<std::wstring> texts;
    for (int i = 0; i < ticks.count; ++i) texts.push_back(TextOf(ticks.labels[i]));
    return texts;
}

// Sets the upper end alone: that the axis is linear and starts at 0 Hz rests on SpectrumScale's
// defaults.
SpectrumScale Linear(double lastHz) {
    SpectrumScale scale;
    scale.lastHz = lastHz;
    return scale;
}

// firstHz has to lie above 0 for decades to exist; the row that passes 0 expects no ticks at all.
SpectrumScale Log(double firstHz, double lastHz) {
    SpectrumScale scale;
    scale.firstHz = firstHz;
    scale.lastHz = lastHz;
    scale.logFrequency = true;
    return scale;
}

TEST(SpectrumAxes, FrequencyLabelsInTheUnitThatHoldsTenOfTheSpan) {
    const struct Row {
        const char* desc;
        SpectrumScale scale;
        std::vector<std::wstring> labels;
    } rows[] = {
        {"1,000 Sa/s: 500 Hz in Hz", Linear(500.0),
         {L"0", L"50", L"100", L"150", L"200", L"250", L"300", L"350", L"400", L"450", L"500"}},
        {"20,000 Sa/s: 10 kHz in kHz", Linear(10000.0),
         {L"0k", L"1k", L"2k", L"3k", L"4k", L"5k", L"6k", L"7k", L"8k", L"9k", L"10k"}},
        {"19,999.5 Sa/s: the last tick short of the end", Linear(9999.75),
         {L"0", L"1000", L"2000", L"3000", L"4000", L"5000", L"6000", L"7000", L"8000", L"9000"}},
        {"2 MS/s: 1 MHz in kHz", Linear(1e6),
         {L"0k", L"100k", L"200k", L"300k", L"400k", L"500k", L"600k", L"700k", L"800k", L"900k", L"1000k"}},
        {"1,500 Sa/s: a step of 0.1 of the unit's ten", Linear(750.0),
         {L"0", L"100", L"200", L"300", L"400", L"500", L"600", L"700"}},
        {"decades from a bin of 20000 / 2048 Hz to 10 kHz", Log(20000.0 / 2048, 10000.0),
         {L"10", L"100", L"1k", L"10k"}},
        {"decades from a bin of 2 MHz / 65536 to 1 MHz", Log(2e6 / 65536, 1e6),
         {L"100", L"1k", L"10k", L"100k", L"1M"}},
        {"a decade below 1 Hz", Log(0.5, 10.0), {L"1", L"10"}},
        {"decades below 1 Hz", Log(0.05, 1.0), {L"0.1", L"1"}},
        {"no rate yet", Linear(0.0), {}},
        {"a rate that is no number", Linear(std::nan("")), {}},
        {"a log axis without a first bin", Log(0.0, 10000.0), {}},
    };
    // The unit changes where the span reaches ten of it: 10,000 Hz is ten kHz and ends in 10k,
    // while 9,999.75 Hz falls short and stays in Hz. A scale without a usable span gives an empty
    // list, not a lone 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(row.labels, FrequencyLabels(row.scale));
    }
}

TEST(SpectrumAxes, FrequencyTicksLieOnTheColumnsTheirFrequenciesMapTo) {
    const TimeAxisTicks linear = FrequencyAxisTicksOf(Linear(10000.0), kDataArea500x300, PlotLayout{});
    // Asserted, not expected, because the lines below index the columns up to 10.
    ASSERT_EQ(11, linear.count);
    EXPECT_EQ(44, linear.columns[0]);
    EXPECT_EQ(489, linear.columns[10]);
    // 1 kHz of 10: 44 + 445 x 0.1 = 88.5, ties to even.
    EXPECT_EQ(88, linear.columns[1]);
    EXPECT_EQ(276 + PlotLayout{}.timeTickFrom, linear.tickFrom);

    // 10 Hz to 10 kHz: three decades a third of the width apart.
    const TimeAxisTicks log = FrequencyAxisTicksOf(Log(10.0, 10000.0), kDataArea500x300, PlotLayout{});
    ASSERT_EQ(4, log.count);
    // 44 + 445 / 3 = 192.3 and 44 + 890 / 3 = 340.7, each rounded to the nearest column.
    const std::int32_t columns[] = {44, 192, 341, 489};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(columns[i], log.columns[i]) << i;
}

TEST(SpectrumAxes, LevelTicksEveryStepFromTheBottomRowToTheTopRow) {
    SpectrumScale scale = Linear(10000.0);
    // From -160 to 20 in steps of 20 is nine intervals, hence ten ticks; index 8 is 0 dB and index
    // 9 the top.
    scale.level = LevelScale{-160.0, 20.0, 20.0};
    const LevelAxisTicks ticks = LevelAxisTicksOf(scale, kDataArea500x300, PlotLayout{});
    ASSERT_EQ(10, ticks.count);
    EXPECT_EQ(275, ticks.rows[0]);
    EXPECT_EQ(8, ticks.rows[9]);
    EXPECT_EQ(L"-160", TextOf(ticks.labels[0]));
    EXPECT_EQ(L"0", TextOf(ticks.labels[8]));
    EXPECT_EQ(L"20", TextOf(ticks.labels[9]));
    EXPECT_EQ(ticks.rows[3] + PlotLayout{}.valueLabelBaseline, ticks.labelBaselines[3]);
}

TEST(SpectrumAxes, ColumnAndFrequencyMapBackAndForth) {
    for (const SpectrumScale& scale : {Linear(10000.0), Log(10.0, 10000.0)}) {
        SCOPED_TRACE(scale.logFrequency ? "log" : "linear");
        for (std::int32_t column = kDataArea500x300.left; column < kDataArea500x300.right; column += 37) {
            const double hz = FrequencyAtColumn(scale, kDataArea500x300, column);
            // The tolerance leaves room for floating-point error only, so a map off by a fraction
            // of a pixel fails.
            EXPECT_NEAR(column, ColumnOfFrequency(scale, kDataArea500x300, hz), 1e-9);
        }
        // Off the data area, the frequency of its nearer edge.
        EXPECT_EQ(scale.lastHz, FrequencyAtColumn(scale, kDataArea500x300, 900));
        EXPECT_EQ(scale.firstHz, FrequencyAtColumn(scale, kDataArea500x300, 0));
    }
    // Zero has no logarithm: a log axis must put 0 Hz on its left edge, not at minus infinity.
    EXPECT_EQ(kDataArea500x300.left, ColumnOfFrequency(Log(10.0, 10000.0), kDataArea500x300, 0.0));
}

}  // namespace
