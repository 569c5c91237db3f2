// The reader of one entry of the channel list in the sample block.
#pragma once

#include <cstdint>

#include "acquisition/sample_block.h"
#include "traces/sample_source.h"

class ChannelReader final : public SampleSource {
public:
    ChannelReader(const SampleBlock& block, std::int32_t channel) : block(block), channel(channel) {}
    float Get(std::int32_t row) const override { return block.VoltsAt(row, channel); }

    // The block's buffer and its shown scans are read as they are at the
    // time of the call: Start makes the buffer anew for every acquisition,
    // and the trigger chooses the scans for every half buffer.
    bool HandCounts(SampleCounts& counts) const override {
        counts = SampleCounts{block.Shown() + channel, block.channelCount, block.voltsPerCount[channel]};
        return true;
    }

    const SampleBlock& block;
    std::int32_t channel;
};
