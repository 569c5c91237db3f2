// The crossings of a band, one sample at a time: the rule that the
// measurements' crossings follow (measure/channel_measurements.h), and
// their search over every sample where the traces are summed in floats.
// Along the traces' column pass the same crossings come from the columns'
// extremes (measure/crossings_along_columns.h).
#pragma once

#include <cstdint>

// Crossings of the mid level in one direction, as scan indices in the window.
struct Crossings {
    std::int32_t count = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
    // The shortest and the longest number of scans between two crossings in
    // a row; 0 with fewer than two crossings.
    std::int32_t shortest = 0;
    std::int32_t longest = 0;
};

// A crossing at scan, after those of crossings.
void NoteCrossing(Crossings& crossings, std::int32_t scan);

// Which side of its band an entry's signal was last seen on.
enum class BandSide : std::uint8_t { Unknown, Below, Above };

// One entry's search. A sample at or above upper lies above the band, one at
// or below lower below it; an entry without a band never crosses. A sample
// beyond the band on the side other than the one last seen crosses it:
// upwards into above, downwards into below. The first sample beyond the band
// only tells the side.
struct EntryCrossings {
    bool banded = false;
    std::int16_t upper = 0;
    std::int16_t lower = 0;
    BandSide side = BandSide::Unknown;
    Crossings rising;
    Crossings falling;
};

// Follows entries[0 .. channelCount - 1] through the scans [from, to) of
// channelCount (1 to kMaxChannels) interleaved samples at scans, from the state they
// are in; scan indices count from scans. A search in several steps takes
// the same as one.
void FollowCrossings(const std::int16_t* scans, std::int32_t from, std::int32_t to, int channelCount,
                     EntryCrossings* entries);
