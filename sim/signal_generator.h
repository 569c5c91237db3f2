// The simulated converter's output: each list entry's signal sampled scan by
// scan into signed 16-bit counts at the entry's range, phase-continuous from
// one call to the next.
#pragma once

#include <cstdint>

#include "device/device_library.h"
#include "sim_config.h"

constexpr int kSimChannels = 4;

struct ChannelGenerator {
    ChannelSignal signal;
    double phase;         // of the current scan, in periods, 0 <= phase < 1
    double phaseStep;     // per scan, below 1
    float countsPerVolt;  // 32768 / full scale
};

struct SignalGenerator {
    ChannelGenerator entries[kSimChannels];
    int entryCount;
    std::uint64_t noiseState;

    // For list entry j: the signal of physical channel channels[j] at range
    // ranges[j], sampled at rate.
    SignalGenerator(const ChannelSignal* signals, int count, const U16* channels,
                    const U16* ranges, double rate);

    // Writes `scans` scans, scan-major: the sample of entry j in scan s at
    // out[s * entryCount + j].
    void Fill(I16* out, std::int64_t scans);

    // From now on every entry holds its signal's offset, without noise.
    void HoldStill();
};
