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
#include "trigger/trigger_search.h"
#include "trigger/trigger_settings.h"

namespace {

using Signal = std::function<std::int32_t(std::int32_t scan)>;

// From `low` to `high` at scan `at` (and back down at `back`, if given).
Signal Step(std::int32_t low, std::int32_t high, std::int32_t at,
            std::int32_t back = std::numeric_limits<std::int32_t>::max()) {
    return [=](std::int32_t s) { return s >= at && s < back ? high : low; };
}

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
constexpr std::int32_t kLarge = 65536;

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
         return s % 2 ? 3 : -3;  // around the level, within the band of 8
     },
     0, TriggerEdge::Rising, 100},
    {"noise beyond the hysteresis re-triggers", kSmall, 1,
     [](std::int32_t s) {
         if (s < 100) return -1000;
         if (s < 150) return 1000;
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
            const std::int32_t first = TriggeredFirstRow(history, columns, row.decimation, rule);
            if (row.expectedCrossing == kNoCrossing) {
                EXPECT_EQ(kNoCrossing, first);
                continue;
            }
            ASSERT_NE(kNoCrossing, first);
            EXPECT_EQ(row.expectedCrossing, first + TriggerColumn(columns) * row.decimation);
            // The crossing begins its column, always the same one, and the
            // picture lies inside the history.
            EXPECT_EQ(row.decimation == 1 ? 25 : 102, TriggerColumn(columns));
            EXPECT_GE(first, row.previousHeld ? 0 : row.scansPerHalf);
            EXPECT_LE(first, row.scansPerHalf);
        }
    }
}

TEST(TriggerSearch, LevelsAreWholeCountsWithinFullScale) {
    const float tenVolts = VoltsPerCountFor(kRangeBipolar10V);
    const float twoVolts = VoltsPerCountFor(kRangeBipolar2V);
    EXPECT_EQ(3277, LevelCountsFor(1.0, tenVolts));  // 3276.8
    EXPECT_EQ(-3277, LevelCountsFor(-1.0, tenVolts));
    EXPECT_EQ(0, LevelCountsFor(0.0, tenVolts));
    EXPECT_EQ(32767, LevelCountsFor(2.0, twoVolts)) << "+full scale is one count above the top";
    EXPECT_EQ(-32768, LevelCountsFor(-2.0, twoVolts));
    EXPECT_EQ(32767, LevelCountsFor(1e30, tenVolts));
    EXPECT_EQ(-32768, LevelCountsFor(-std::numeric_limits<double>::infinity(), tenVolts));
    EXPECT_EQ(0, LevelCountsFor(std::nan(""), tenVolts));

    TriggerControl control;
    WriteTriggerSettings(control, TriggerSettings{0, TriggerEdge::Rising, TriggerMode::Auto, 40000});
    EXPECT_EQ(32767, ReadTriggerSettings(control).levelCounts);
    WriteTriggerSettings(control, TriggerSettings{0, TriggerEdge::Rising, TriggerMode::Auto, -40000});
    EXPECT_EQ(-32768, ReadTriggerSettings(control).levelCounts);
}

TEST(TriggerSearch, WritingTheSettingsRearmsSingle) {
    TriggerControl control;
    MarkSingleFired(control);
    EXPECT_TRUE(SingleFired(control));
    WriteTriggerSettings(control, TriggerSettings{2, TriggerEdge::Falling, TriggerMode::Single, 0});
    EXPECT_FALSE(SingleFired(control));
    MarkSingleFired(control);
    RearmSingle(control);
    EXPECT_FALSE(SingleFired(control));
}

TEST(TriggerSearch, BandFollowsTheValueAxis) {
    const float tenVolts = VoltsPerCountFor(kRangeBipolar10V);
    EXPECT_EQ(205, HysteresisCounts(2.0f, tenVolts));  // 62.5 mV: 204.8 counts
    EXPECT_EQ(1024, HysteresisCounts(2.0f, VoltsPerCountFor(kRangeBipolar2V)));
    EXPECT_EQ(4, HysteresisCounts(0.001f, tenVolts)) << "never below a few counts";
    EXPECT_EQ(4, HysteresisCounts(0.0f, tenVolts)) << "before the first picture";
    EXPECT_EQ(4, HysteresisCounts(std::nanf(""), tenVolts));
}

}  // namespace
