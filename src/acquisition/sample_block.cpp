#include "acquisition/sample_block.h"

namespace {

// Written as selections of values: GCC vectorises these, but not std::min
// and std::max, which select references.
void Widen(std::int16_t& lo, std::int16_t& hi, std::int16_t v) {
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
}

}  // namespace

void SampleBlock::UpdateRawRanges(RawRange* extremes) {
    if (channelCount == 0) return;

    // The smallest and largest sample do not depend on the order of the
    // walk, so it goes in lanes of 24 samples that the compiler vectorises.
    // 24 is a multiple of every channel count, so lane k always holds list
    // entry k % channelCount.
    constexpr int kLanes = 24;
    std::int16_t lo[kLanes];
    std::int16_t hi[kLanes];
    for (int k = 0; k < kLanes; ++k) {
        lo[k] = 32767;
        hi[k] = -32768;
    }
    const std::int16_t* shown = Shown();
    const std::int32_t count = scansPerHalf * channelCount;
    std::int32_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        for (int k = 0; k < kLanes; ++k) Widen(lo[k], hi[k], shown[i + k]);
    }
    for (int k = 0; i < count; ++i, ++k) Widen(lo[k], hi[k], shown[i]);

    // The ranges include 0.
    for (int j = 0; j < channelCount; ++j) rawRange[j].Set(0, 0);
    for (int k = 0; k < kLanes; ++k) rawRange[k % channelCount].Extend(lo[k], hi[k]);
    if (!extremes) return;
    for (int j = 0; j < channelCount; ++j) extremes[j] = RawRange{32767, -32768};
    for (int k = 0; k < kLanes; ++k) extremes[k % channelCount].Extend(lo[k], hi[k]);
}
