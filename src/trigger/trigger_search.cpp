#include "trigger/trigger_search.h"

#include <cmath>
#include <cstddef>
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

// The scans [first, end) of a history of interleaved scans that lie
// together in memory, from `rows` on.
struct ScanRun {
    const std::int16_t* rows;
    std::int32_t first;
    std::int32_t end;
};

// Scans of one channel in a history of interleaved scans, held as the
// previous half buffer's run and the current one's.
struct SourceScans {
    ScanRun runs[2];
    int channelCount;
    int source;

    const std::int16_t* Row(const ScanRun& run, std::int32_t scan) const {
        return run.rows + static_cast<std::ptrdiff_t>(scan - run.first) * channelCount;
    }

    // The newest scan from `from` down to `lower` whose sample lies outside
    // the band; lower - 1 when none does. The current run first, then the
    // previous one.
    std::int32_t PreviousOutside(std::int32_t from, std::int32_t lower, Band band, const LaneBands& lanes) const {
        for (int r = 1; r >= 0; --r) {
            const ScanRun& run = runs[r];
            const std::int32_t top = from < run.end - 1 ? from : run.end - 1;
            const std::int32_t bottom = lower > run.first ? lower : run.first;
            if (top < bottom) continue;
            const std::int32_t found = PreviousOutsideIn(run, top, bottom, band, lanes);
            if (found >= bottom) return found;
        }
        return lower - 1;
    }

    // The oldest scan from `from` up to `upper` whose sample lies outside
    // the band; upper + 1 when none does.
    std::int32_t NextOutside(std::int32_t from, std::int32_t upper, Band band, const LaneBands& lanes) const {
        for (const ScanRun& run : runs) {
            const std::int32_t bottom = from > run.first ? from : run.first;
            const std::int32_t top = upper < run.end - 1 ? upper : run.end - 1;
            if (top < bottom) continue;
            const std::int32_t found = NextOutsideIn(run, bottom, top, band, lanes);
            if (found <= top) return found;
        }
        return upper + 1;
    }

    // Within one run, [bottom, top]: whole blocks while they lie inside the
    // band, then scan by scan.
    std::int32_t PreviousOutsideIn(const ScanRun& run, std::int32_t top, std::int32_t bottom, Band band,
                                   const LaneBands& lanes) const {
        const std::int32_t blockScans = kLanes / channelCount;
        std::int32_t scan = top;
        while (lanes.usable && scan - blockScans + 1 >= bottom && !lanes.AnyOutside(Row(run, scan - blockScans + 1))) {
            scan -= blockScans;
        }
        for (; scan >= bottom; --scan) {
            if (band.Outside(Row(run, scan)[source])) return scan;
        }
        return bottom - 1;
    }
    std::int32_t NextOutsideIn(const ScanRun& run, std::int32_t bottom, std::int32_t top, Band band,
                               const LaneBands& lanes) const {
        const std::int32_t blockScans = kLanes / channelCount;
        std::int32_t scan = bottom;
        while (lanes.usable && scan + blockScans - 1 <= top && !lanes.AnyOutside(Row(run, scan))) {
            scan += blockScans;
        }
        for (; scan <= top; ++scan) {
            if (band.Outside(Row(run, scan)[source])) return scan;
        }
        return top + 1;
    }
};

// The newest crossing: a scan that reaches the level after the signal was
// last beyond the band on the other side rather than at the level. Looking
// back from the newest scan that reaches the level, the newest scan beyond
// the other side ends the run of scans that are not; the first scan in that
// run that reaches the level is the newest crossing, since every later one
// was preceded by another that reached it. Three searches in whole blocks,
// so that a signal that stays at the level costs no more than one that
// leaves it. Rising, a sample reaches the level at or above it and lies
// beyond the other side at or below level - hysteresis; falling, the other
// way round.
std::int32_t FindNewest(const SourceScans& scans, std::int32_t begin, std::int32_t earliest, std::int32_t latest,
                        const CrossingRule& rule, std::int32_t hysteresis) {
    const bool rising = rule.edge == TriggerEdge::Rising;
    const std::int32_t level = rule.level;
    // Reaching the level: outside (-never, level), or (level, never).
    const Band reach = rising ? Band{-kNever, level} : Band{level, kNever};
    // Beyond the band on the other side: outside (level - hysteresis, never),
    // or (-never, level + hysteresis).
    const Band other = rising ? Band{level - hysteresis, kNever} : Band{-kNever, level + hysteresis};
    const LaneBands reachLanes(reach, scans.channelCount, scans.source);
    const LaneBands otherLanes(other, scans.channelCount, scans.source);
    const std::int32_t newestReach = scans.PreviousOutside(latest, earliest, reach, reachLanes);
    if (newestReach < earliest) return kNoCrossing;
    const std::int32_t left = scans.PreviousOutside(newestReach - 1, begin, other, otherLanes);
    if (left < begin) return kNoCrossing;  // never beyond the other side before it
    const std::int32_t crossing = scans.NextOutside(left + 1, newestReach, reach, reachLanes);
    return crossing >= earliest ? crossing : kNoCrossing;
}

}  // namespace

std::int32_t TriggeredFirstRow(const SampleHistory& history, std::int32_t triggerColumn,
                               std::int32_t decimation, const CrossingRule& rule) {
    const std::int32_t half = history.scansPerHalf;
    const std::int32_t before = triggerColumn * decimation;
    // The picture's first row lies between the first held row and the
    // current half buffer's first row, so that all its scans are held.
    const std::int32_t begin = history.previousHeld ? 0 : half;
    const std::int16_t* current =
        history.current ? history.current : history.data + static_cast<std::ptrdiff_t>(half) * history.channelCount;
    const SourceScans scans{{ScanRun{history.data, 0, half}, ScanRun{current, half, 2 * half}},
                            history.channelCount, history.source};
    const std::int32_t hysteresis = rule.hysteresis < 1 ? 1 : rule.hysteresis;
    const std::int32_t crossing = FindNewest(scans, begin, begin + before, half + before, rule, hysteresis);
    return crossing == kNoCrossing ? kNoCrossing : crossing - before;
}

std::int32_t HysteresisCounts(float axisBound, float voltsPerCount) {
    const double counts = static_cast<double>(axisBound) / kBandsPerHalfSpan / voltsPerCount;
    if (!(counts > kLeastHysteresis) || !std::isfinite(counts)) return kLeastHysteresis;
    return counts > 32768.0 ? 32768 : RoundToInt32(counts);
}
