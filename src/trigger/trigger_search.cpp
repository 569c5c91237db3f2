#include "trigger/trigger_search.h"

#include <cmath>
#include <cstddef>

#include "lanes/sse2_lanes.h"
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

// The search reads blocks of 96 samples of all channels at once, whole and
// in storage order, eight to an SSE2 register. Both 96 and 24 are multiples
// of every channel count and of eight, so lane k of a block that begins at a
// scan always holds list entry k % channelCount, and the lanes' bounds
// repeat every three registers; only the source's lanes can pass theirs.
// A block's test takes the largest (above) or the smallest sample of each
// lane across the registers that share a bound, and compares only those.
constexpr int kLanes = 96;
constexpr int kRegisters = kLanes / Sse2::kLanes;
constexpr int kPattern = 3;  // registers of 24 samples, after which the lanes repeat

// A bound that the source's sample lies beyond when it is at or above it
// (above), or at or below it; 32-bit, so that a bound beyond the counts holds.
struct Bound {
    std::int32_t at;
    bool above;
    Sse2::V edge[kPattern];  // above: a sample greater lies beyond; below: one smaller
    bool usable = true;      // false when every sample lies beyond

    Bound(std::int32_t at, bool above, int channelCount, int source) : at(at), above(above) {
        // Beyond means v > at - 1 above, v < at + 1 below, where 32767 above
        // and -32768 below pass no sample.
        const std::int32_t never = above ? 32767 : -32768;
        const std::int32_t edgeAt = above ? at - 1 : at + 1;
        usable = above ? edgeAt >= -32768 : edgeAt <= 32767;
        const std::int32_t sourceEdge = !usable ? never : above ? (edgeAt < never ? edgeAt : never)
                                                                : (edgeAt > never ? edgeAt : never);
        alignas(16) std::int16_t lanes[kPattern * Sse2::kLanes];
        for (int k = 0; k < kPattern * Sse2::kLanes; ++k) {
            lanes[k] = static_cast<std::int16_t>(k % channelCount == source ? sourceEdge : never);
        }
        for (int r = 0; r < kPattern; ++r) edge[r] = Sse2::Load(lanes + Sse2::kLanes * r);
    }

    bool Beyond(std::int32_t v) const { return above ? v >= at : v <= at; }
    // Whether any of the samples from lo to hi could lie beyond.
    bool Reachable(RawRange extremes) const { return above ? extremes.hi >= at : extremes.lo <= at; }

    bool AnyBeyond(const std::int16_t* block) const {
        Sse2::V extreme[kPattern];
        for (int r = 0; r < kPattern; ++r) extreme[r] = Sse2::Load(block + Sse2::kLanes * r);
        for (int r = kPattern; r < kRegisters; ++r) {
            const Sse2::V v = Sse2::Load(block + Sse2::kLanes * r);
            Sse2::V& e = extreme[r % kPattern];
            e = above ? Sse2::Max16(e, v) : Sse2::Min16(e, v);
        }
        Sse2::V any = Sse2::Zero();
        for (int r = 0; r < kPattern; ++r) {
            any = Sse2::Or(any, above ? Sse2::Greater16(extreme[r], edge[r]) : Sse2::Greater16(edge[r], extreme[r]));
        }
        return Sse2::Any(any);
    }
};

// The scans [first, end) of a history of interleaved scans that lie
// together in memory, from `rows` on, and the source's extremes among them
// where they are known.
struct ScanRun {
    const std::int16_t* rows;
    std::int32_t first;
    std::int32_t end;
    bool extremesKnown = false;
    RawRange extremes{};

    bool MayReach(const Bound& bound) const { return !extremesKnown || bound.Reachable(extremes); }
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

    // The newest scan from `from` down to `lower` whose sample lies beyond
    // the bound; lower - 1 when none does. The current run first, then the
    // previous one; a run whose extremes cannot reach the bound is passed over.
    std::int32_t PreviousBeyond(std::int32_t from, std::int32_t lower, const Bound& bound) const {
        for (int r = 1; r >= 0; --r) {
            const ScanRun& run = runs[r];
            const std::int32_t top = from < run.end - 1 ? from : run.end - 1;
            const std::int32_t bottom = lower > run.first ? lower : run.first;
            if (top < bottom || !run.MayReach(bound)) continue;
            const std::int32_t found = PreviousBeyondIn(run, top, bottom, bound);
            if (found >= bottom) return found;
        }
        return lower - 1;
    }

    // The oldest scan from `from` up to `upper` whose sample lies beyond
    // the bound; upper + 1 when none does. As PreviousBeyond, a run whose
    // extremes cannot reach the bound is passed over.
    std::int32_t NextBeyond(std::int32_t from, std::int32_t upper, const Bound& bound) const {
        for (const ScanRun& run : runs) {
            const std::int32_t bottom = from > run.first ? from : run.first;
            const std::int32_t top = upper < run.end - 1 ? upper : run.end - 1;
            if (top < bottom || !run.MayReach(bound)) continue;
            const std::int32_t found = NextBeyondIn(run, bottom, top, bound);
            if (found <= top) return found;
        }
        return upper + 1;
    }

    // Within one run, [bottom, top]: whole blocks while none of their
    // samples lies beyond, then scan by scan.
    std::int32_t PreviousBeyondIn(const ScanRun& run, std::int32_t top, std::int32_t bottom, const Bound& bound) const {
        const std::int32_t blockScans = kLanes / channelCount;
        std::int32_t scan = top;
        while (bound.usable && scan - blockScans + 1 >= bottom && !bound.AnyBeyond(Row(run, scan - blockScans + 1))) {
            scan -= blockScans;
        }
        for (; scan >= bottom; --scan) {
            if (bound.Beyond(Row(run, scan)[source])) return scan;
        }
        return bottom - 1;
    }
    std::int32_t NextBeyondIn(const ScanRun& run, std::int32_t bottom, std::int32_t top, const Bound& bound) const {
        const std::int32_t blockScans = kLanes / channelCount;
        std::int32_t scan = bottom;
        while (bound.usable && scan + blockScans - 1 <= top && !bound.AnyBeyond(Row(run, scan))) {
            scan += blockScans;
        }
        for (; scan <= top; ++scan) {
            if (bound.Beyond(Row(run, scan)[source])) return scan;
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
    const Bound reach(level, rising, scans.channelCount, scans.source);
    const Bound other(rising ? level - hysteresis : level + hysteresis, !rising, scans.channelCount, scans.source);
    const std::int32_t newestReach = scans.PreviousBeyond(latest, earliest, reach);
    if (newestReach < earliest) return kNoCrossing;
    const std::int32_t left = scans.PreviousBeyond(newestReach - 1, begin, other);
    if (left < begin) return kNoCrossing;  // never beyond the other side before it
    const std::int32_t crossing = scans.NextBeyond(left + 1, newestReach, reach);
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
    const SourceScans scans{{ScanRun{history.data, 0, half, history.previousExtremesKnown, history.previousExtremes},
                             ScanRun{current, half, 2 * half}},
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
