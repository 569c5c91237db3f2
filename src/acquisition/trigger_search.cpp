#include "acquisition/trigger_search.h"

#include <cmath>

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

// Backwards from the newest candidate, so that the usual search ends within
// about one period of the signal. A scan that reaches the level is a
// crossing when, looking back, the signal left the band on the other side
// before it reached the level again; else any crossing lies further back.
template <TriggerEdge Edge>
std::int32_t FindNewest(const std::int16_t* samples, int stride, std::int32_t begin,
                        std::int32_t earliest, std::int32_t latest, std::int32_t level,
                        std::int32_t hysteresis) {
    const std::int32_t beyond = Edge == TriggerEdge::Rising ? level - hysteresis : level + hysteresis;
    const auto atLevel = [&](std::int32_t s) {
        const std::int32_t v = samples[s * stride];
        return Edge == TriggerEdge::Rising ? v >= level : v <= level;
    };
    const auto outside = [&](std::int32_t s) {
        const std::int32_t v = samples[s * stride];
        return Edge == TriggerEdge::Rising ? v <= beyond : v >= beyond;
    };
    std::int32_t candidate = latest;
    for (;;) {
        while (candidate >= earliest && !atLevel(candidate)) --candidate;
        if (candidate < earliest) return kNoCrossing;
        std::int32_t before = candidate - 1;
        while (before >= begin && !atLevel(before) && !outside(before)) --before;
        if (before < begin) return kNoCrossing;  // never outside the band before it
        if (outside(before)) return candidate;
        candidate = before;
    }
}

}  // namespace

std::int32_t FindCrossing(const std::int16_t* samples, int stride, std::int32_t begin,
                          std::int32_t earliest, std::int32_t latest, const CrossingRule& rule) {
    const std::int32_t hysteresis = rule.hysteresis < 1 ? 1 : rule.hysteresis;
    if (rule.edge == TriggerEdge::Rising) {
        return FindNewest<TriggerEdge::Rising>(samples, stride, begin, earliest, latest, rule.level,
                                               hysteresis);
    }
    return FindNewest<TriggerEdge::Falling>(samples, stride, begin, earliest, latest, rule.level,
                                            hysteresis);
}

std::int32_t TriggeredFirstRow(const SampleHistory& history, std::int32_t columns,
                               std::int32_t decimation, const CrossingRule& rule) {
    const std::int32_t half = history.scansPerHalf;
    const std::int32_t before = TriggerColumn(columns) * decimation;
    // The picture's first row lies between the first held row and the
    // current half buffer's first row, so that all its scans are held.
    const std::int32_t begin = history.previousHeld ? 0 : half;
    const std::int32_t crossing = FindCrossing(history.data + history.source, history.channelCount,
                                               begin, begin + before, half + before, rule);
    return crossing == kNoCrossing ? kNoCrossing : crossing - before;
}

std::int32_t HysteresisCounts(float axisBound, float voltsPerCount) {
    const double counts = static_cast<double>(axisBound) / kBandsPerHalfSpan / voltsPerCount;
    if (!(counts > kLeastHysteresis) || !std::isfinite(counts)) return kLeastHysteresis;
    return counts > 32768.0 ? 32768 : RoundToInt32(counts);
}
