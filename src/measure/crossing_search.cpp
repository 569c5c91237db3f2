/*
 * Carries each channel's last seen side of its band from sample to sample in the caller's entries,
 * so noise inside the band counts nothing and a later call resumes the search.
 */
#include "measure/crossing_search.h"

#include <cstddef>

#include "columns/column_counts.h"

void NoteCrossing(Crossings& crossings, std::int32_t scan) {
    if (crossings.count == 0) {
        crossings.first = scan;
    } else {
        const std::int32_t interval = scan - crossings.last;
        // The first interval must replace the initial 0, which no later interval could undercut:
        // crossings at 10, 14 and 30 give shortest 4, longest 16.
        const bool firstInterval = crossings.count == 1;
        if (firstInterval || interval < crossings.shortest) crossings.shortest = interval;
        if (firstInterval || interval > crossings.longest) crossings.longest = interval;
    }
    crossings.last = scan;
    ++crossings.count;
}

namespace {

void FollowSample(EntryCrossings& e, std::int16_t v, std::int32_t scan) {
    if (!e.banded) return;
    // With upper 10 and lower -10, samples -12, 3, 11, 4, 12 rise once, at 11.
    if (v >= e.upper) {
        if (e.side == BandSide::Below) NoteCrossing(e.rising, scan);
        e.side = BandSide::Above;
    } else if (v <= e.lower) {
        if (e.side == BandSide::Above) NoteCrossing(e.falling, scan);
        e.side = BandSide::Below;
    }
}

}  // namespace

void FollowCrossings(const std::int16_t* scans, std::int32_t from, std::int32_t to, int channelCount,
                     EntryCrossings* entries) {
    if (channelCount < 1 || channelCount > kMaxChannels) return;
    for (std::int32_t scan = from; scan < to; ++scan) {
        // Widened before multiplying, so a large scan index cannot overflow 32 bits.
        const std::int16_t* samples = scans + static_cast<std::ptrdiff_t>(scan) * channelCount;
        for (int j = 0; j < channelCount; ++j) FollowSample(entries[j], samples[j], scan);
    }
}
