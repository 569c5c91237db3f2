// The measurements that the processing takes along the traces' column pass
// against MeasureChannels over the same shown scans, bit for bit; and the
// crossings along the columns against the band's rule one sample at a time
// (FollowCrossings), which MeasureChannels follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "acquisition_fixture.h"
#include "measure/channel_measurements.h"
#include "measure/crossing_search.h"
#include "measure/crossings_along_columns.h"
#include "acquisition/trigger_pass.h"
#include "trigger/trigger_settings.h"
#include "traces/channel_trace.h"
#include "columns/column_counts.h"
#include "test_signals.h"

namespace {

// Levels of `channels` interleaved entries, scan-major, each held for a
// random run: at each scan entry j takes a new level (a count divided by
// divisor) with odds of 1 in (odds + oddsPerEntry * j).
std::vector<std::int16_t> HeldLevels(Xorshift32& random, std::int32_t scans, int channels, std::uint32_t odds,
                                     std::uint32_t oddsPerEntry, int divisor) {
    std::vector<std::int16_t> data(static_cast<std::size_t>(scans) * channels);
    std::int16_t level[4] = {};
    for (std::int32_t s = 0; s < scans; ++s) {
        for (int j = 0; j < channels; ++j) {
            if (random.Next() % (odds + oddsPerEntry * j) == 0) {
                level[j] = static_cast<std::int16_t>(random.Count() / divisor);
            }
            data[static_cast<std::size_t>(s) * channels + j] = level[j];
        }
    }
    return data;
}

std::int16_t Clamp(double v) {
    return static_cast<std::int16_t>(std::fmax(-32768.0, std::fmin(32767.0, std::round(v))));
}

// A signal of the run's scan and the list entry.
using Signal = std::function<std::int16_t(std::int64_t scan, int entry, Xorshift32&)>;

void ExpectSame(const Crossings& want, const Crossings& got, const char* what) {
    EXPECT_EQ(want.count, got.count) << what;
    EXPECT_EQ(want.first, got.first) << what;
    EXPECT_EQ(want.last, got.last) << what;
    EXPECT_EQ(want.shortest, got.shortest) << what;
    EXPECT_EQ(want.longest, got.longest) << what;
}

void ExpectSame(const ChannelMeasurements& want, const ChannelMeasurements& got) {
    EXPECT_EQ(want.samples, got.samples);
    EXPECT_EQ(want.minimum, got.minimum);
    EXPECT_EQ(want.maximum, got.maximum);
    EXPECT_EQ(want.sum, got.sum);
    EXPECT_EQ(want.sumOfSquares, got.sumOfSquares);
    ExpectSame(want.rising, got.rising, "rising");
    ExpectSame(want.falling, got.falling, "falling");
}

// One acquisition whose half buffers come from a signal, through the whole
// notification, with the trigger as given.
struct SignalRun : Acquisition {
    SignalRun(double rate, std::uint32_t mask, std::uint16_t rangeCode, const TriggerSettings& trigger)
        : Acquisition(PixelRect{44, 8, 1078, 276}) {
        EXPECT_TRUE(Prepare(mask, rate, rangeCode));
        WriteTriggerSettings(state->trigger, trigger);
        OpenGate(state->exchange);
    }

    // The steps of a notification, with the measurements of MeasureChannels
    // over the shown scans in want: the end of the trigger's pass moves
    // them, and handing them over with the frame takes them from the block.
    void DeliverBeside(const Signal& signal, ChannelMeasurements* want) {
        const TriggerPass trigger = BeginTriggerPass(*state);
        FillScans(state->block, state->block.Incoming(),
                  [&](std::int32_t s, int j) { return signal(scan + s, j, random); });
        scan += state->block.scansPerHalf;
        const bool picture = ChooseShownScans(*state, trigger);
        ASSERT_TRUE(picture);
        ProcessHalfBuffer(*state);
        PublishFrame(*state);
        const SampleBlock& b = state->block;
        if (b.firstRow != 0 && b.firstRow != b.scansPerHalf) ++windowsInBetween;
        MeasureChannels(b.Shown(), b.scansPerHalf, b.channelCount, want);
        EndTriggerPass(*state, trigger, picture);
    }
    int windowsInBetween = 0;
    std::int64_t scan = 0;
    Xorshift32 random{7};
};

// Every plan kind: one sample a column (20,000 Sa/s), 64 (2 MS/s), and
// decimations whose columns leave the last scans out (3,328 scans in 1,109
// columns of 3; 7,936 in 1,133 of 7); every channel count; both ranges;
// signals that cross often, seldom, never, clip at both limits, or have
// their extremes in the scans after the columns; with and without the
// trigger, which shows scans from anywhere in two half buffers.
TEST(MeasureAlongColumnsTest, PublishedAsMeasureChannelsOfTheShownScans) {
    struct Plan {
        double rate;
        std::uint32_t mask;
        std::uint16_t rangeCode;
    };
    const Plan plans[] = {{2e4, 0b1111, kRangeBipolar10V}, {2e6, 0b1111, kRangeBipolar2V},
                          {33280, 0b0111, kRangeBipolar10V}, {79360, 0b1010, kRangeBipolar2V},
                          {2e6, 0b0100, kRangeBipolar10V},   {2e4, 0b1011, kRangeBipolar2V}};
    struct Shape {
        const char* desc;
        Signal signal;
    };
    const Shape shapes[] = {
        {"noisy sines of several periods",
         [](std::int64_t s, int j, Xorshift32& r) {
             return Clamp(9000 * std::sin(2 * kPi * s / (37.0 + 400 * j)) + 300 * j + (r.Next() >> 24) - 128.0);
         }},
        {"random counts", [](std::int64_t, int, Xorshift32& r) { return r.Count(); }},
        {"squares clipped at both limits",
         [](std::int64_t s, int j, Xorshift32&) {
             return (s / (5 + 13 * j)) % 2 ? std::int16_t{32767} : std::int16_t{-32768};
         }},
        {"constant, without a band",
         [](std::int64_t, int j, Xorshift32&) { return static_cast<std::int16_t>(50 * j - 70); }},
        {"quiet, with its extremes in the run's last scans of each half buffer",
         [](std::int64_t s, int j, Xorshift32& r) {
             // The last scans of the 7,936 and 3,328 scan plans.
             if (s % 7936 == 7935 || s % 3328 == 3327) return static_cast<std::int16_t>(20000 + j);
             if (s % 7936 == 7933) return static_cast<std::int16_t>(-20000 - j);
             return static_cast<std::int16_t>((r.Next() >> 28) - 8);
         }},
    };
    const TriggerSettings off;
    int windowsInBetween = 0;
    // The first entry's channel rising through 0 V, Auto: a crossing picks
    // the window, none shows the newest half buffer.
    for (const Plan& plan : plans) {
        for (const bool triggered : {false, true}) {
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(testing::Message() << plan.rate << " Sa/s, mask " << plan.mask << ", range code "
                                                << plan.rangeCode << (triggered ? ", triggered, " : ", ")
                                                << shape.desc);
                int source = 0;
                while (!(plan.mask >> source & 1)) ++source;
                SignalRun run(plan.rate, plan.mask, plan.rangeCode,
                        triggered ? TriggerSettings{source, TriggerEdge::Rising, TriggerMode::Auto, 0.0} : off);
                AppState& st = *run.state;
                const SampleBlock& b = st.block;
                ASSERT_TRUE(ComputesInIntegers(st.traces, b.channelCount, b.decimation));
                for (int half = 0; half < 3; ++half) {
                    ChannelMeasurements want[kMaxChannels];
                    run.DeliverBeside(shape.signal, want);
                    PlotFrame frame;
                    TakeFrame(st.exchange, frame);
                    for (int j = 0; j < b.channelCount; ++j) {
                        SCOPED_TRACE(testing::Message() << "half buffer " << half << ", entry " << j);
                        ExpectSame(want[j], frame.measurements[j]);
                    }
                }
                windowsInBetween += run.windowsInBetween;
            }
        }
    }
    EXPECT_GT(windowsInBetween, 20);
}

// The measurements along the columns take their extremes from the
// raw-range pass and their sums from the columns, where those are counted.
TEST(MeasureAlongColumnsTest, TakenFromTheColumnPass) {
    SignalRun run(2e6, 0b1001, kRangeBipolar2V, TriggerSettings{});
    AppState& st = *run.state;
    const SampleBlock& b = st.block;
    ChannelMeasurements measured[kMaxChannels];
    run.DeliverBeside(
        [](std::int64_t s, int j, Xorshift32&) { return static_cast<std::int16_t>((s % 1000) * (j + 1) - 700); },
        measured);
    // Extremes that are not the samples': only the route along the columns
    // reports them.
    const RawRange extremes[kMaxChannels] = {{-1000, 1000}, {-2000, 2000}};
    MeasurementsAlongColumns along(b.Shown(), b.scansPerHalf, b.channelCount, extremes);
    CountColumnsInBlocks(b.Shown(), b.channelCount, b.decimation, b.columns,
                         [&along](const CountedColumns& columns) { along.Columns(columns); });
    ChannelMeasurements got[kMaxChannels];
    along.Finish(got);
    for (int j = 0; j < b.channelCount; ++j) {
        EXPECT_EQ(extremes[j].lo, got[j].minimum);
        EXPECT_EQ(extremes[j].hi, got[j].maximum);
        EXPECT_EQ(measured[j].sum, got[j].sum);
        EXPECT_EQ(measured[j].sumOfSquares, got[j].sumOfSquares);
    }
}

// Where the traces are computed in floats, the measurements are still those
// of every shown scan.
TEST(MeasureAlongColumnsTest, FloatTracesMeasureEveryScan) {
    SignalRun run(2e6, 0b0011, kRangeBipolar10V, TriggerSettings{});
    AppState& st = *run.state;
    SampleBlock& b = st.block;
    for (float& v : b.voltsPerCount) v = 0.3f;
    ASSERT_FALSE(ComputesInIntegers(st.traces, b.channelCount, b.decimation));
    ChannelMeasurements want[kMaxChannels];
    run.DeliverBeside(
        [](std::int64_t s, int j, Xorshift32&) { return static_cast<std::int16_t>((s % (300 + j)) * 10 - 1500); },
        want);
    for (int j = 0; j < b.channelCount; ++j) ExpectSame(want[j], st.measurements[j]);
    EXPECT_GT(want[0].rising.count, 100);
}

// Along columns of every width, counted in the pass's blocks (the last one
// ragged), by their extremes, with the scans after the last column sample
// by sample: the same as the band's rule, for every channel count and in
// each form of the search (AVX2 where the processor has it, SSE2, one
// sample at a time). The levels are held for runs shorter and longer than
// a column, so that columns reach no side, one, or both, several times in a
// row, and the first and last crossings lie anywhere in their columns; the
// entries' bands are wide and narrow, at the limits, near one of them, or
// absent, and the signals jump across them, so that several entries cross
// in one column.
TEST(MeasureCrossingsTest, AlongColumnsAsTheRule) {
    struct Levels {
        const char* desc;
        std::uint32_t seed, odds, oddsPerEntry;
        int divisor;
        std::int16_t uppers[4];
        std::int16_t lowers[4];
        std::int32_t leastCrossings;  // of entry 0, so that the case is not vacuous
    };
    const Levels levels[] = {
        {"runs of about two scans for entry 0, a band two counts wide", 977, 2, 90, 8, {300, 10, 32767, 0},
         {-300, 8, -32768, 0}, 20},
        {"runs of about three scans, a band near the top", 424242, 3, 40, 1, {100, 32767, 20000, 0},
         {-100, -32768, 19998, 0}, 50},
    };
    for (const Levels& l : levels) {
        Xorshift32 random{l.seed};
        for (int channels = 1; channels <= 4; ++channels) {
            const std::int32_t scans = 3000 + 11 * channels;
            const std::vector<std::int16_t> data =
                HeldLevels(random, scans, channels, l.odds, l.oddsPerEntry, l.divisor);
            EntryCrossings want[4];
            for (int j = 0; j < channels; ++j) {
                want[j].banded = j != 3;
                want[j].upper = l.uppers[j];
                want[j].lower = l.lowers[j];
            }
            FollowCrossings(data.data(), 0, scans, channels, want);
            EXPECT_GT(want[0].rising.count + want[0].falling.count, l.leastCrossings);

            for (const std::int32_t rows : {1, 7, 64, 1000}) {
                for (const CountingForm form : {CountingForm::Widest, CountingForm::Sse2, CountingForm::OneByOne}) {
                    SCOPED_TRACE(testing::Message() << l.desc << ", " << channels << " channels, columns of " << rows
                                                    << " scans, form " << static_cast<int>(form));
                    CrossingsAlongColumns along(data.data(), channels, form);
                    for (int j = 0; j < channels; ++j) {
                        if (want[j].banded) along.Band(j, l.uppers[j], l.lowers[j]);
                    }
                    const std::int32_t columns = scans / rows;
                    CountColumnsInBlocks(data.data(), channels, rows, columns, [&along](const CountedColumns& c) {
                        along.Columns(c.from, c.rows, c.count, c.counts);
                    });
                    along.Scans(columns * rows, scans);
                    for (int j = 0; j < channels; ++j) {
                        ExpectSame(want[j].rising, along.Rising(j), "rising");
                        ExpectSame(want[j].falling, along.Falling(j), "falling");
                    }
                }
            }
        }
    }
}

}  // namespace
