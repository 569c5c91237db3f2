// Where a triggered picture begins: the newest level crossing of the source
// channel in the chosen direction, found in the previous and the current
// half buffer kept side by side, so that a picture of one half buffer's
// length can begin before the crossing. Plain numbers, no state.
#pragma once

#include <cstdint>

#include "scaling/range.h"
#include "trigger/trigger_settings.h"

constexpr std::int32_t kNoCrossing = -1;

// Two half buffers, scan-major: the previous one in rows 0 to
// scansPerHalf - 1, the current one after it. The current one may lie
// apart from the previous, so that the search reads a previous half buffer
// where it lies instead of where it is copied to.
struct SampleHistory {
    const std::int16_t* data;  // the previous half buffer's first scan
    int channelCount;
    int source;  // list position of the source channel
    std::int32_t scansPerHalf;
    bool previousHeld;  // false until a half buffer of this run came before
    // The current half buffer's first scan; null: right after the previous one.
    const std::int16_t* current = nullptr;
    // The source's smallest and largest sample in the previous half buffer,
    // where known: the search passes over it where it cannot reach a bound.
    bool previousExtremesKnown = false;
    RawRange previousExtremes{};
};

struct CrossingRule {
    std::int32_t level;       // counts
    std::int32_t hysteresis;  // counts, at least 1
    TriggerEdge edge;
};

// The first row, in the history, of a picture of scansPerHalf scans whose
// column triggerColumn (trigger_position.h: fewer than the picture's
// columns) begins with the newest crossing; kNoCrossing when no
// crossing lets such a picture lie wholly inside what is held. A crossing is
// a scan where the source reaches the level in the rule's direction (rising:
// at or above it) after it was last beyond the band on the other side
// (rising: at or below level - hysteresis) rather than at the level.
std::int32_t TriggeredFirstRow(const SampleHistory& history, std::int32_t triggerColumn,
                               std::int32_t decimation, const CrossingRule& rule);

// The hysteresis band for a value axis of +-axisBound volts.
std::int32_t HysteresisCounts(float axisBound, float voltsPerCount);
