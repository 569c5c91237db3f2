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

#include "columns/column_counts.h"
#include "measure/crossing_search.h"

class CrossingsAlongColumns {
public:
    // The entries of channelCount (1 to 4) interleaved samples, scan-major,
    // at scans; none has a band yet. The samples of a column are searched in
    // the widest vector registers that the processor has, or in a narrower
    // form, so that tests can check each form on any processor.
    CrossingsAlongColumns(const std::int16_t* scans, int channelCount, CountingForm form = CountingForm::Widest);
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
    static constexpr int kEdgeLanes = 48;  // the samples that a search tests at once

    void Follow(int j, std::int32_t from, std::int32_t to);
    // The first of the scans [from, to) whose sample of entry j lies at or
    // above its upper edge (above), or at or below its lower one; to when none does.
    std::int32_t FirstBeyond(bool above, int j, std::int32_t from, std::int32_t to) const;

    const std::int16_t* scans;
    int channelCount;
    CountingForm form;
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
    // The band's edges as the search compares them, made once with the band:
    // entry j's lanes of kEdgeLanes samples in a row from the start of a
    // scan hold upper - 1 (above) or lower + 1 (below), the other entries'
    // lanes, and every lane of an entry without a band, a bound that no
    // sample passes.
    std::int16_t aboveEdges[kLanes][kEdgeLanes];
    std::int16_t belowEdges[kLanes][kEdgeLanes];
};

// The search's AVX2 form (crossings_along_columns_avx2.cpp), where the build
// has it, for processors that have AVX2.
std::int32_t FirstBeyondInAvx2Lanes(bool above, const std::int16_t* scans, int channels, const std::int16_t* edges,
                                    int j, std::int32_t from, std::int32_t to, std::int32_t bound);
