// The trigger's crossing search over two half buffers held side by side,
// as a table of signals with known crossings, and its level and band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "device/device_library.h"
#include "acquisition/plan.h"
#include "trigger/trigger_level.h"
#include "trigger/trigger_position.h"
#include "trigger/trigger_search.h"
#include "trigger/trigger_settings.h"

namespace {

using Signal = std::function<std::int32_t(std::int32_t scan)>;

// From `low` to `high` at scan `at` (and back down at `back`, if given).
Signal Step(std::int32_t low, std::int32_t high, std::int32_t at,
            std::int32_t back = std::numeric_limits<std::int32_t>::max()) {
    // High covers at up to but not including back. The values are captured by copy because the
    // lambda outlives this call.
    return [=](std::int32_t s) { return s >= at && s < back ? high : low; };
}

// The last two members have defaults, so a row names them only where it departs from a held
// previous half buffer and a band of 8 counts.
struct Row {
    const char* desc;
    std::int32_t scansPerHalf;
    std::int32_t decimation;
    Signal signal;  // the source over both half buffers' scans
    std::int32_t level;
    TriggerEdge edge;
    std::int32_t expectedCrossing;  // a scan of the history, or kNoCrossing
    bool previousHeld = true;
    std::int32_t hysteresis = 8;
};

// One sample per column: 256 scans, 256 columns, the crossing at column 25.
// 64 per column: 65,536 scans, 1,024 columns, the crossing at column 102.
constexpr std::int32_t kSmall = 256;
// 65,536 scans at 64 per column make 1,024 columns. Column 102 starts 102 × 64 = 6,528 scans into
// the picture, which sets the latest crossing that can be used.
constexpr std::int32_t kLarge = 65536;

// Scans count from the start of the previous half buffer. A picture starts 25 scans before its
// crossing in the small rows and must start between 0 and 256, so crossings from 25 to 281
// qualify. Reaching the level is enough to cross, as the full-scale rows show, but the signal must
// have been beyond the level on the other side before.
const Row kRows[] = {
    {"rising", kSmall, 1, Step(-1000, 1000, 200), 0, TriggerEdge::Rising, 200},
    {"falling", kSmall, 1, Step(1000, -1000, 200), 0, TriggerEdge::Falling, 200},
    {"a rising search passes a falling edge by", kSmall, 1, Step(1000, -1000, 200), 0,
     TriggerEdge::Rising, kNoCrossing},
    {"a pulse's rising edge", kSmall, 1, Step(-1000, 1000, 60, 120), 0, TriggerEdge::Rising, 60},
    {"the newest of two crossings, both rising", kSmall, 1,
     [](std::int32_t s) { return (s >= 60 && s < 120) || s >= 200 ? 1000 : -1000; }, 0,
     TriggerEdge::Rising, 200},
    {"noise inside the hysteresis after the crossing does not re-trigger", kSmall, 1,
     [](std::int32_t s) {
         if (s < 100) return -1000;
         if (s < 150) return 1000;
         // At -3 the signal has not dropped the 8 counts that would arm the search again, so the
         // crossing at 100 stays the newest.
         return s % 2 ? 3 : -3;  // around the level, within the band of 8
     },
     0, TriggerEdge::Rising, 100},
    {"noise beyond the hysteresis re-triggers", kSmall, 1,
     [](std::int32_t s) {
         if (s < 100) return -1000;
         if (s < 150) return 1000;
         // At -30 on even scans the search is armed again, and each odd scan crosses. The newest
         // one that still leaves room for a picture is 281.
         return s % 2 ? 30 : -30;
     },
     0, TriggerEdge::Rising, 281},
    {"no crossing: a level the signal stays above", kSmall, 1, Step(500, 900, 200), 0,
     TriggerEdge::Rising, kNoCrossing},
    {"no crossing: a flat signal at the level", kSmall, 1, [](std::int32_t) { return 0; }, 0,
     TriggerEdge::Rising, kNoCrossing},
    {"a crossing in the previous half buffer", kSmall, 1, Step(-1000, 1000, 50), 0,
     TriggerEdge::Rising, 50},
    {"a crossing in the previous half buffer, which is not held yet", kSmall, 1,
     Step(-1000, 1000, 50), 0, TriggerEdge::Rising, kNoCrossing, false},
    {"a crossing too early: its picture would begin before the history", kSmall, 1,
     Step(-1000, 1000, 20), 0, TriggerEdge::Rising, kNoCrossing},
    {"the latest crossing whose picture is the current half buffer", kSmall, 1,
     Step(-1000, 1000, 281), 0, TriggerEdge::Rising, 281},
    {"a crossing too late to fill a picture", kSmall, 1, Step(-1000, 1000, 282), 0,
     TriggerEdge::Rising, kNoCrossing},
    {"level at positive full scale, rising", kSmall, 1, Step(-32768, 32767, 120), 32767,
     TriggerEdge::Rising, 120},
    {"level at negative full scale, falling", kSmall, 1, Step(32767, -32768, 120), -32768,
     TriggerEdge::Falling, 120},
    {"level at negative full scale, rising: never below it", kSmall, 1, Step(-32768, 32767, 120),
     -32768, TriggerEdge::Rising, kNoCrossing},
    {"level at positive full scale, falling: never above it", kSmall, 1, Step(32767, -32768, 120),
     32767, TriggerEdge::Falling, kNoCrossing},
    {"64 per column: a crossing in the previous half buffer", kLarge, 64, Step(-1000, 1000, 40000),
     0, TriggerEdge::Rising, 40000},
    {"64 per column: the current half buffer's first scans", kLarge, 64,
     Step(-1000, 1000, kLarge + 6528), 0, TriggerEdge::Rising, kLarge + 6528},
    {"64 per column: too late", kLarge, 64, Step(-1000, 1000, kLarge + 6529), 0,
     TriggerEdge::Rising, kNoCrossing},
};

// Each row with the source at another place among one to four channels;
// the other channels cross everywhere, and the search must not read them.
struct Layout {
    // The source is a position in the interleaved channel list, from 0 to channels - 1.
    int channels;
    int source;
};
constexpr Layout kLayouts[] = {{1, 0}, {2, 1}, {3, 1}, {4, 3}, {4, 0}};

TEST(TriggerSearch, TableOfSignals) {
    for (const Layout& layout : kLayouts) {
        for (const Row& row : kRows) {
            SCOPED_TRACE(testing::Message() << row.desc << ", source " << layout.source << " of "
                                            << layout.channels << " channels");
            const auto channels = static_cast<std::size_t>(layout.channels);
            std::vector<std::int16_t> data(2 * static_cast<std::size_t>(row.scansPerHalf) * channels);
            for (std::int32_t s = 0; s < 2 * row.scansPerHalf; ++s) {
                for (std::size_t j = 0; j < channels; ++j) {
                    const bool source = static_cast<int>(j) == layout.source;
                    data[s * channels + j] =
                        static_cast<std::int16_t>(source ? row.signal(s) : (s + j) % 2 ? 20000 : -20000);
                }
            }
            const std::int32_t columns = row.scansPerHalf / row.decimation;
            const SampleHistory history{data.data(), layout.channels, layout.source, row.scansPerHalf,
                                        row.previousHeld};
            const CrossingRule rule{row.level, row.hysteresis, row.edge};
            const std::int32_t column = TriggerColumn(columns, kDefaultTriggerPercent);
            const std::int32_t first = TriggeredFirstRow(history, column, row.decimation, rule);
            // The same with each half buffer in a buffer of its own, just
            // large enough, as a previous one that a picture handed over lies.
            const auto halfCounts = static_cast<std::ptrdiff_t>(row.scansPerHalf * channels);
            const std::vector<std::int16_t> previous(data.begin(), data.begin() + halfCounts);
            const std::vector<std::int16_t> current(data.begin() + halfCounts, data.end());
            SampleHistory apart = history;
            apart.data = previous.data();
            apart.current = current.data();
            EXPECT_EQ(first, TriggeredFirstRow(apart, column, row.decimation, rule)) << "halves apart";
            // And with the previous half buffer's extremes of the source
            // known, which lets the search pass over it.
            SampleHistory known = apart;
            known.previousExtremesKnown = true;
            known.previousExtremes = RawRange{32767, -32768};
            for (std::int32_t s = 0; s < row.scansPerHalf; ++s) {
                const auto v = static_cast<std::int16_t>(row.signal(s));
                known.previousExtremes.Extend(v, v);
            }
            EXPECT_EQ(first, TriggeredFirstRow(known, column, row.decimation, rule)) << "extremes known";
            if (row.expectedCrossing == kNoCrossing) {
                EXPECT_EQ(kNoCrossing, first);
                continue;
            }
            ASSERT_NE(kNoCrossing, first);
            EXPECT_EQ(row.expectedCrossing, first + column * row.decimation);
            // The crossing begins its column, a tenth of the width from the
            // left, and the picture lies inside the history.
            EXPECT_EQ(row.decimation == 1 ? 25 : 102, column);
            EXPECT_GE(first, row.previousHeld ? 0 : row.scansPerHalf);
            EXPECT_LE(first, row.scansPerHalf);
        }
    }
}

// At every position, with the source among one to four channels: a square
// wave's rising edges every `period` scans, from `first` on. The search
// takes the newest edge whose picture, `before` scans of it left of the
// edge and the rest after, lies wholly in what is held.
TEST(TriggerSearch, EveryPositionTakesTheNewestCrossingWhosePictureFits) {
    struct Signal {
        const char* desc;
        std::int32_t first;
        std::int32_t period;
        bool previousHeld;
    };
    const Signal signals[] = {
        {"edges every 100 scans", 30, 100, true},
        {"edges every 300 scans", 10, 300, true},
        {"one early edge", 5, 100000, true},
        {"edges every 100 scans, nothing held before", 30, 100, false},
    };
    constexpr std::int32_t kHalf = kSmall;
    const std::int32_t percents[] = {0, 10, 37, 50, 90, 100};
    for (const Layout& layout : kLayouts) {
        for (const Signal& signal : signals) {
            for (std::int32_t percent : percents) {
                SCOPED_TRACE(testing::Message() << signal.desc << " at " << percent << " %, source "
                                                << layout.source << " of " << layout.channels);
                const auto channels = static_cast<std::size_t>(layout.channels);
                std::vector<std::int16_t> data(2 * kHalf * channels);
                for (std::int32_t s = 0; s < 2 * kHalf; ++s) {
                    const bool high = s >= signal.first && (s - signal.first) % signal.period < signal.period / 2;
                    for (std::size_t j = 0; j < channels; ++j) {
                        const bool source = static_cast<int>(j) == layout.source;
                        data[s * channels + j] =
                            static_cast<std::int16_t>(source ? (high ? 1000 : -1000) : (s + j) % 2 ? 20000 : -20000);
                    }
                }
                const std::int32_t column = TriggerColumn(kHalf, percent);
                const std::int32_t begin = signal.previousHeld ? 0 : kHalf;
                std::int32_t expected = kNoCrossing;
                for (std::int32_t edge = signal.first; edge < 2 * kHalf; edge += signal.period) {
                    // An edge at scan 0 has no sample below the band before it.
                    const std::int32_t firstRow = edge - column;
                    if (edge > begin && firstRow >= begin && firstRow <= kHalf) expected = firstRow;
                }
                const SampleHistory history{data.data(), layout.channels, layout.source, kHalf, signal.previousHeld};
                EXPECT_EQ(expected, TriggeredFirstRow(history, column, 1, CrossingRule{0, 8, TriggerEdge::Rising}));
            }
        }
    }
}

// Whole percent from the left, never past the last column; a pointer's
// column gives the nearest whole percent.
TEST(TriggerPosition, ColumnsAndPercents) {
    EXPECT_EQ(0, TriggerColumn(1792, 0));
    EXPECT_EQ(179, TriggerColumn(1792, 10));
    EXPECT_EQ(896, TriggerColumn(1792, 50));
    EXPECT_EQ(1612, TriggerColumn(1792, 90));  // 1612.8
    EXPECT_EQ(1791, TriggerColumn(1792, 100)) << "the last column";
    EXPECT_EQ(1791, TriggerColumn(1792, 250));
    EXPECT_EQ(0, TriggerColumn(1792, -5));
    EXPECT_EQ(0, TriggerColumn(0, 50)) << "before a run";

    EXPECT_EQ(50, TriggerPercentAt(896.0, 1792));
    EXPECT_EQ(10, TriggerPercentAt(178.0, 1792));  // 9.93
    EXPECT_EQ(9, TriggerPercentAt(170.0, 1792));   // 9.49
    EXPECT_EQ(0, TriggerPercentAt(-40.0, 1792)) << "dragged past the left edge";
    EXPECT_EQ(100, TriggerPercentAt(5000.0, 1792));
    EXPECT_EQ(0, TriggerPercentAt(std::nan(""), 1792));
    for (std::int32_t percent : kTriggerPercents) {
        EXPECT_EQ(percent, TriggerPercentAt(TriggerColumn(1792, percent), 1792)) << "a menu position stays put";
    }
}

// The level is kept in volts; each range makes whole counts of it within its
// full scale, and says when it had to clamp.
TEST(TriggerLevel, VoltsToCountsOnEachRange) {
    const float tenVolts = VoltsPerCountFor(kRangeBipolar10V);
    const float twoVolts = VoltsPerCountFor(kRangeBipolar2V);
    const struct {
        const char* desc;
        double volts;
        float voltsPerCount;
        std::int32_t counts;
        double shownVolts;
        bool clamped;
    } rows[] = {
        {"+1 V on +-10 V", 1.0, tenVolts, 3277, 1.0, false},  // 3276.8
        {"+1 V on +-2 V: still +1 V", 1.0, twoVolts, 16384, 1.0, false},
        {"-1 V on +-10 V", -1.0, tenVolts, -3277, -1.0, false},
        {"0 V", 0.0, twoVolts, 0, 0.0, false},
        {"-350 mV on +-2 V", -0.35, twoVolts, -5734, -0.35, false},  // -5734.4
        {"+2 V on +-2 V: the top count", 2.0, twoVolts, 32767, 2.0, false},
        {"-2 V on +-2 V", -2.0, twoVolts, -32768, -2.0, false},
        {"+5 V on +-2 V: clamped", 5.0, twoVolts, 32767, 2.0, true},
        {"-5 V on +-2 V: clamped", -5.0, twoVolts, -32768, -2.0, true},
        {"+5 V on +-10 V", 5.0, tenVolts, 16384, 5.0, false},
        {"far beyond", 1e30, tenVolts, 32767, 10.0, true},
        {"minus infinity", -std::numeric_limits<double>::infinity(), tenVolts, -32768, -10.0, true},
        {"not a number: 0 V", std::nan(""), tenVolts, 0, 0.0, true},
        {"no range yet", 1.0, 0.0f, 0, 0.0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.desc);
        const RangeLevel level = LevelOnRange(row.volts, row.voltsPerCount);
        EXPECT_EQ(row.counts, level.counts);
        EXPECT_NEAR(row.shownVolts, level.volts, 1e-6);
        EXPECT_EQ(row.clamped, level.clamped);
    }
    EXPECT_DOUBLE_EQ(10.0, FullScaleVolts(tenVolts));
    EXPECT_DOUBLE_EQ(2.0, FullScaleVolts(twoVolts));
}

// The settings keep the user's volts whatever the range; a level that is no
// number becomes 0 V, and the position stays within the width.
TEST(TriggerLevel, SettingsKeepTheVolts) {
    TriggerControl control;
    WriteTriggerSettings(control, TriggerSettings{0, TriggerEdge::Rising, TriggerMode::Auto, 5.0, 250});
    EXPECT_EQ(5.0, ReadTriggerSettings(control).levelVolts);
    EXPECT_EQ(100, ReadTriggerSettings(control).positionPercent);
    WriteTriggerSettings(control, TriggerSettings{0, TriggerEdge::Rising, TriggerMode::Auto, std::nan(""), -3});
    EXPECT_EQ(0.0, ReadTriggerSettings(control).levelVolts);
    EXPECT_EQ(0, ReadTriggerSettings(control).positionPercent);
}

TEST(TriggerSearch, WritingTheSettingsRearmsSingle) {
    TriggerControl control;
    MarkSingleFired(control);
    EXPECT_TRUE(SingleFired(control));
    WriteTriggerSettings(control, TriggerSettings{2, TriggerEdge::Falling, TriggerMode::Single, 0.0});
    EXPECT_FALSE(SingleFired(control));
    MarkSingleFired(control);
    RearmSingle(control);
    EXPECT_FALSE(SingleFired(control));
}

// The band is 1/32 of the first argument, converted to counts and rounded: 2 / 32 = 0.0625 V,
// which is 1,024 counts on the 2 V scale.
TEST(TriggerSearch, BandFollowsTheValueAxis) {
    const float tenVolts = VoltsPerCountFor(kRangeBipolar10V);
    EXPECT_EQ(205, HysteresisCounts(2.0f, tenVolts));  // 62.5 mV: 204.8 counts
    EXPECT_EQ(1024, HysteresisCounts(2.0f, VoltsPerCountFor(kRangeBipolar2V)));
    // 0.001 / 32 V is about a tenth of a count on this scale, so the minimum of 4 applies; zero
    // and NaN end there too.
    EXPECT_EQ(4, HysteresisCounts(0.001f, tenVolts)) << "never below a few counts";
    EXPECT_EQ(4, HysteresisCounts(0.0f, tenVolts)) << "before the first picture";
    EXPECT_EQ(4, HysteresisCounts(std::nanf(""), tenVolts));
}

}  // namespace
