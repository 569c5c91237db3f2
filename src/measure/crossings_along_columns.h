// The crossings of each list entry's band followed along the traces' column
// pass, from each column's extremes (measure/channel_measurements.h), with
// the same results as FollowCrossings, the rule one sample at a time. A
// column whose samples reach at most one side of the band changes the
// entry's side at most once, at its first sample beyond the band on that
// side; so only a column that reaches both sides is read sample by sample,
// and in a column that crosses once only the samples up to its crossing
// are read, for the intervals between crossings.
#pragma once

#include <cstdint>

#include "measure/crossing_search.h"

struct ColumnCounts;

class CrossingsAlongColumns {
public:
    // The entries of channelCount (1 to 4) interleaved samples, scan-major,
    // at scans; none has a band yet.
    CrossingsAlongColumns(const std::int16_t* scans, int channelCount);
    // Entry j's band, before the first scan is followed: a sample at or
    // above upper lies above it, one at or below lower below it; lower < upper.
    void Band(int j, std::int16_t upper, std::int16_t lower);
    // The count columns of rows scans each from scan from, which follow
    // the scans followed so far, by their extremes: column c's samples of
    // entry j lie within [columns[c].lo[j], columns[c].hi[j]].
    void Columns(std::int32_t from, std::int32_t rows, int count, const ColumnCounts* columns);
    // The scans [from, to) that follow those followed so far, sample by sample.
    void Scans(std::int32_t from, std::int32_t to);

    // Entry j's crossings of the scans followed.
    Crossings Rising(int j) const;
    Crossings Falling(int j) const;

private:
    static constexpr int kLanes = 4;

    void Follow(int j, std::int32_t from, std::int32_t to);

    const std::int16_t* scans;
    int channelCount;
    // Per entry, one to an element, so that a column's step takes every
    // entry at once in vector lanes. The band's edges; for an entry without
    // a band, and in the elements beyond the channel count, no count
    // reaches them.
    alignas(16) std::int32_t upper[kLanes];
    alignas(16) std::int32_t lower[kLanes];
    // -1 where the entry was last seen beyond the band on that side, else
    // 0; both 0 while its side is unknown.
    alignas(16) std::int32_t above[kLanes];
    alignas(16) std::int32_t below[kLanes];
    // The crossings so far in each direction.
    Crossings rising[kLanes];
    Crossings falling[kLanes];
};
