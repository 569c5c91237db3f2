// Scaled samples of one entry of the channel list.
#pragma once

#include <cstdint>

#include "acquisition/sample_block.h"

class SampleSource {
public:
    virtual ~SampleSource() = default;
    virtual float Get(std::int32_t row) const = 0;
};

// Final, so that the traces' per-sample call inlines when they know the type.
class ChannelReader final : public SampleSource {
public:
    ChannelReader(const SampleBlock& block, std::int32_t channel) : block(block), channel(channel) {}
    float Get(std::int32_t row) const override { return block.VoltsAt(row, channel); }

    const SampleBlock& block;
    std::int32_t channel;
};
