// The channel list, the half-buffer plan, volts per count and the reader.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "acquisition/app_state.h"
#include "acquisition/plan.h"
#include "acquisition/channel_reader.h"

namespace {

// Bit n of the mask selects channel n. The list is packed, so an entry's position is not its
// channel number: for mask 10 (binary 1010), entry 0 is channel 1.
TEST(BuildChannelListTest, AppendsTheSelectedChannelsInAscendingOrder) {
    auto state = std::make_unique<AppState>();
    state->channelMask = 0;
    state->rangeCode = kRangeBipolar2V;
    EXPECT_EQ(0, BuildChannelList(*state));
    EXPECT_EQ(0, state->block.channelCount);

    state->channelMask = 10;  // CH1 and CH3
    EXPECT_EQ(2, BuildChannelList(*state));
    EXPECT_EQ(1, state->block.channels[0]);
    EXPECT_EQ(3, state->block.channels[1]);
    EXPECT_EQ(kRangeBipolar2V, state->block.rangeCodes[0]);
    EXPECT_EQ(kRangeBipolar2V, state->block.rangeCodes[1]);
}

// The list is not cleared between calls. The first call leaves channels 1 and 3; the second
// appends 0 and 1 behind them and then stops, so 2 and 3 find no room.
TEST(BuildChannelListTest, NeverRunsPastFourEntries) {
    auto state = std::make_unique<AppState>();
    state->channelMask = 10;
    state->rangeCode = kRangeBipolar2V;
    BuildChannelList(*state);
    state->channelMask = 15;
    state->rangeCode = kRangeBipolar10V;
    EXPECT_EQ(4, BuildChannelList(*state));
    // An entry past the fourth would land on rangeCodes[0].
    const std::uint16_t channels[] = {1, 3, 0, 1};
    // Each entry keeps the range code that was set when it was appended: 23 from the first call, 1
    // from the second.
    const std::uint16_t codes[] = {23, 23, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(channels[i], state->block.channels[i]) << i;
        EXPECT_EQ(codes[i], state->block.rangeCodes[i]) << i;
    }
}

TEST(PlanHalfBufferTest, ScansDecimationAndColumnsAcrossRates) {
    // The scans are a tenth of the rate, rounded down to a multiple of 256 and held within 256 to
    // 65,536: 20,000 gives 2,000, then 7 × 256 = 1,792. The decimation is scans / 1,024 in whole
    // numbers, at least 1, and the columns are scans / decimation: 49,920 gives 48 and 1,040.
    struct Case {
        double rate;
        std::int32_t scans, decimation, columns, readCount;
    } cases[] = {
        {0, 256, 1, 256, 2048},
        {-5000, 256, 1, 256, 2048},
        {std::numeric_limits<double>::quiet_NaN(), 256, 1, 256, 2048},
        {1000, 256, 1, 256, 2048},  // 100 scans, cleared to 0, raised to 256
        {2560, 256, 1, 256, 2048},
        {10240, 1024, 1, 1024, 8192},
        {20000, 1792, 1, 1792, 14336},
        {20480, 2048, 2, 1024, 16384},
        {50000, 4864, 4, 1216, 38912},
        {100000, 9984, 9, 1109, 79872},  // 9,981 rows shown, 3 scans dropped
        {500000, 49920, 48, 1040, 399360},
        {2000000, 65536, 64, 1024, 524288},
        {1e9, 65536, 64, 1024, 524288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate);
        auto state = std::make_unique<AppState>();
        state->channelMask = 15;
        // The list comes first because the plan's read count depends on its length: with four
        // channels it is scans × 4 × 2.
        BuildChannelList(*state);
        state->block.actualRate = c.rate;
        EXPECT_EQ(c.readCount, PlanHalfBuffer(*state));
        EXPECT_EQ(c.scans, state->block.scansPerHalf);
        EXPECT_EQ(c.decimation, state->block.decimation);
        EXPECT_EQ(c.columns, state->block.columns);
    }
}

TEST(PlanHalfBufferTest, ReadCountFollowsTheChannelCount) {
    auto state = std::make_unique<AppState>();
    state->channelMask = 10;
    BuildChannelList(*state);
    state->block.actualRate = 20000;
    // 1,792 scans of 2 channels, for both half buffers.
    EXPECT_EQ(1792 * 2 * 2, PlanHalfBuffer(*state));
}

TEST(VoltsTest, VoltsPerCountAndVoltsAtBothRanges) {
    // 10 / 32768 and 2 / 32768 are exact in a float, so the comparisons need no tolerance.
    EXPECT_EQ(0.00030517578125f, VoltsPerCountFor(kRangeBipolar10V));
    EXPECT_EQ(0.00006103515625f, VoltsPerCountFor(kRangeBipolar2V));
    EXPECT_EQ(0.00006103515625f, VoltsPerCountFor(0)) << "any code but 1 is the 2 V scale";

    // Two entries, interleaved: entry 0 at +-10 V, entry 1 at +-2 V.
    std::int16_t data[] = {
        static_cast<std::int16_t>(0x8000), 32767,
        32767, static_cast<std::int16_t>(0x8000),
    };
    SampleBlock block;
    block.data = data;
    block.channelCount = 2;
    block.voltsPerCount[0] = VoltsPerCountFor(kRangeBipolar10V);
    block.voltsPerCount[1] = VoltsPerCountFor(kRangeBipolar2V);
    // The arguments are the scan and then the list position, so (1, 0) reads data[2]. The bottom
    // count gives the full -10 V, while the top one, 32767, stays one count short of +10 V.
    EXPECT_EQ(-10.0f, block.VoltsAt(0, 0));
    EXPECT_EQ(9.99969482421875f, block.VoltsAt(1, 0));
    EXPECT_EQ(1.99993896484375f, block.VoltsAt(0, 1));
    EXPECT_EQ(-2.0f, block.VoltsAt(1, 1));

    // The reader is bound to list position 1, so Get takes the scan alone.
    const ChannelReader second(block, 1);
    const SampleSource& source = second;
    EXPECT_EQ(1.99993896484375f, source.Get(0));
    EXPECT_EQ(-2.0f, source.Get(1));
}

}  // namespace
