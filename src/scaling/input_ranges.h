// The module's input ranges, in the order the range list shows them: the
// device library's code of each, the text the list shows and the full scale
// in volts, which 32768 counts reach.
#pragma once

#include <cstdint>

constexpr std::uint16_t kRangeBipolar10V = 1;
constexpr std::uint16_t kRangeBipolar2V = 23;

// The converter's counts at full scale: 16 bits, signed.
constexpr float kFullScaleCounts = 32768.0f;

struct InputRange {
    std::uint16_t code;
    const wchar_t* name;
    float fullScale;
};

constexpr InputRange kInputRanges[] = {
    {kRangeBipolar10V, L"\u00B1 10 V", 10.0f},
    {kRangeBipolar2V, L"\u00B1 2 V", 2.0f},
};
constexpr int kInputRangeCount = sizeof kInputRanges / sizeof kInputRanges[0];

// The range of a code; any code but the 10 V range's reads as the 2 V range.
constexpr const InputRange& InputRangeOf(std::uint16_t code) {
    for (const InputRange& range : kInputRanges) {
        if (range.code == code) return range;
    }
    return kInputRanges[1];
}

// Full scale / 32768 in 32-bit float, exact for both full scales.
constexpr float VoltsPerCountFor(std::uint16_t code) { return InputRangeOf(code).fullScale / kFullScaleCounts; }

// The full scale whose volts per count these are.
constexpr double FullScaleOfVoltsPerCount(float voltsPerCount) {
    return static_cast<double>(voltsPerCount) * kFullScaleCounts;
}
