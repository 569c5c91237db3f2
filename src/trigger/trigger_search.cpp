#include "trigger/trigger_search.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "scaling/nice_step.h"

namespace {

// The band is a thirty-second of the value axis's half span, as the last
// picture showed it: about four pixels of a data area 270 pixels high.
// Noise that moves the line by less than that cannot re-trigger, while any
// signal that the autoscale shows swings at least twelve bands (its peak
// is at least 2/5 of the bound, since 1-2-5 steps lie at most 2.5 apart),
// so it triggers at any level well inside its swing. The floor keeps a
// flat signal that flickers between neighbouring counts from triggering.
constexpr float kBandsPerHalfSpan = 32.0f;
constexpr std::int32_t kLeastHysteresis = 4;

// A band that a sample lies outside of when it is at or below lo, or at or
// above hi. Both ends are 32-bit, so that "never" lies beyond the counts.
struct Band {
    std::int32_t lo;
    std::int32_t hi;
    bool Outside(std::int32_t v) const { return v <= lo || v >= hi; }
};
constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

// The search reads blocks of 96 samples of all channels at once, whole and
// in storage order, eight to a vector register. Both 96 and 24 are
// multiples of every channel count and of eight, so lane k of a block that
// begins at a scan always holds list entry k % channelCount, and the lanes'
// bounds repeat every three registers; only the source's lanes can match.
using ShortLanes = std::int16_t __attribute__((vector_size(16)));
constexpr int kLanes = 96;
constexpr int kRegisters = kLanes / 8;
constexpr int kPattern = 3;  // registers of 24 samples, after which the lanes repeat

struct LaneBands {
    ShortLanes below[kPattern];  // a sample below lies outside
    ShortLanes above[kPattern];  // and one above
    bool usable = true;          // false when the band leaves no sample inside

    LaneBands(Band band, int channelCount, int source) {
        // Outside means v <= lo or v >= hi: v < lo + 1 or v > hi - 1, where
        // -32768 below and 32767 above hold no sample.
        const std::int32_t lower = band.lo >= -32768 ? band.lo + 1 : -32768;
        const std::int32_t upper = band.hi <= 32767 ? band.hi - 1 : 32767;
        usable = lower <= 32767 && upper >= -32768;
        for (int k = 0; k < 8 * kPattern; ++k) {
            const bool theSource = k % channelCount == source;
            below[k / 8][k % 8] = static_cast<std::int16_t>(theSource && usable ? lower : -32768);
            above[k / 8][k % 8] = static_cast<std::int16_t>(theSource && usable ? upper : 32767);
        }
    }

    bool AnyOutside(const std::int16_t* block) const {
        ShortLanes any = {};
        for (int r = 0; r < kRegisters; ++r) {
            ShortLanes v;
            std::memcpy(&v, block + 8 * r, sizeof v);
            any |= (v < below[r % kPattern]) | (v > above[r % kPattern]);
        }
        std::uint64_t halves[2];
        std::memcpy(halves, &any, sizeof halves);
        return (halves[0] | halves[1]) != 0;
    }
};

// Scans of one channel in a history of interleaved scans.
struct SourceScans {
    const std::int16_t* data;
    int channelCount;
    int source;

    std::int32_t At(std::int32_t scan) const { return data[scan * channelCount + source]; }

    // The newest scan from `from` down to `lower` whose sample lies outside
    // the band; lower - 1 when none does.
    std::int32_t PreviousOutside(std::int32_t from, std::int32_t lower, Band band, const LaneBands& lanes) const {
        const std::int32_t blockScans = kLanes / channelCount;
        std::int32_t scan = from;
        while (lanes.usable && scan - blockScans + 1 >= lower &&
               !lanes.AnyOutside(data + (scan - blockScans + 1) * channelCount)) {
            scan -= blockScans;
        }
        for (; scan >= lower; --scan) {
            if (band.Outside(At(scan))) return scan;
        }
        return lower - 1;
    }
};

// Backwards from the newest candidate, so that the usual search ends within
// about one period of the signal. A scan that reaches the level is a
// crossing when, looking back, the signal left the band on the other side
// before it reached the level again; else any crossing lies further back.
// Rising, a sample reaches the level at or above it and leaves the band at
// or below level - hysteresis; falling, the other way round.
std::int32_t FindNewest(const SourceScans& scans, std::int32_t begin, std::int32_t earliest, std::int32_t latest,
                        const CrossingRule& rule, std::int32_t hysteresis) {
    const bool rising = rule.edge == TriggerEdge::Rising;
    const std::int32_t level = rule.level;
    // Reaching the level: outside (-never, level), or (level, never).
    const Band reach = rising ? Band{-kNever, level} : Band{level, kNever};
    // Reaching the level or leaving the band on the other side.
    const Band either = rising ? Band{level - hysteresis, level} : Band{level, level + hysteresis};
    const LaneBands reachLanes(reach, scans.channelCount, scans.source);
    const LaneBands eitherLanes(either, scans.channelCount, scans.source);
    std::int32_t candidate = latest;
    for (;;) {
        candidate = scans.PreviousOutside(candidate, earliest, reach, reachLanes);
        if (candidate < earliest) return kNoCrossing;
        const std::int32_t before = scans.PreviousOutside(candidate - 1, begin, either, eitherLanes);
        if (before < begin) return kNoCrossing;  // never outside the band before it
        if (!reach.Outside(scans.At(before))) return candidate;
        candidate = before;
    }
}

}  // namespace

std::int32_t TriggeredFirstRow(const SampleHistory& history, std::int32_t triggerColumn,
                               std::int32_t decimation, const CrossingRule& rule) {
    const std::int32_t half = history.scansPerHalf;
    const std::int32_t before = triggerColumn * decimation;
    // The picture's first row lies between the first held row and the
    // current half buffer's first row, so that all its scans are held.
    const std::int32_t begin = history.previousHeld ? 0 : half;
    const SourceScans scans{history.data, history.channelCount, history.source};
    const std::int32_t hysteresis = rule.hysteresis < 1 ? 1 : rule.hysteresis;
    const std::int32_t crossing = FindNewest(scans, begin, begin + before, half + before, rule, hysteresis);
    return crossing == kNoCrossing ? kNoCrossing : crossing - before;
}

std::int32_t HysteresisCounts(float axisBound, float voltsPerCount) {
    const double counts = static_cast<double>(axisBound) / kBandsPerHalfSpan / voltsPerCount;
    if (!(counts > kLeastHysteresis) || !std::isfinite(counts)) return kLeastHysteresis;
    return counts > 32768.0 ? 32768 : RoundToInt32(counts);
}
