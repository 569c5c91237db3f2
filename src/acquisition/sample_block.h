// The acquisition plan together with the buffer that each half buffer of
// samples is copied into.
#pragma once

#include <cstdint>

#include "scaling/range.h"

constexpr int kMaxChannels = 4;

struct SampleBlock {
    std::int16_t* data = nullptr;  // readCount samples, scan-major; null while idle
    std::int32_t scansPerHalf = 0;
    double actualRate = 0.0;       // granted by the device library
    std::uint16_t channels[kMaxChannels] = {};
    std::uint16_t rangeCodes[kMaxChannels] = {};
    std::uint16_t channelCount = 0;  // 0 whenever no acquisition is prepared
    std::int32_t columns = 0;
    std::int32_t decimation = 0;
    RawRange rawRange[kMaxChannels] = {};
    float voltsPerCount[kMaxChannels] = {};

    float ToVolts(int raw, int index) const { return static_cast<float>(raw * voltsPerCount[index]); }
    float VoltsAt(std::int32_t row, int index) const {
        return ToVolts(data[row * channelCount + index], index);
    }

    // Each list entry's smallest and largest raw sample of the half buffer,
    // starting from (0, 0).
    void UpdateRawRanges();
};
