// The search for crossings of a band in every entry of a block of
// interleaved scans at once: the measurements' second pass, after their
// extremes have given each entry its mid level and band
// (measure/channel_measurements.h).
#pragma once

#include <cstdint>

// Crossings of the mid level in one direction, as scan indices in the window.
struct Crossings {
    std::int32_t count = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
};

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

// How the search reads the samples: in the widest vector registers that the
// processor has, as the processing does, or in a narrower form, so that
// tests can check each form on any processor.
enum class CrossingForm { Widest, Sse2, OneByOne };

// Follows entries[0 .. channelCount - 1] through the scans [from, to) of
// channelCount (1 to 4) interleaved samples at scans, from the state they
// are in; scan indices count from scans. A search in several steps takes
// the same as one when each step but the last ends kCrossingRowScans
// (channelCount) whole scans after the step's start.
void FollowCrossings(const std::int16_t* scans, std::int32_t from, std::int32_t to, int channelCount,
                     EntryCrossings* entries, CrossingForm form = CrossingForm::Widest);

// The scans of the widest rows of the vector form, which a step of the
// search best takes whole: 48 samples.
constexpr std::int32_t CrossingRowScans(int channelCount) { return 48 / channelCount; }

// The vector form for AVX2 (crossing_search_avx2.cpp), where the build has
// it, for processors that have AVX2: follows the first n samples from
// scans, the start of scan firstScan, in whole rows of its registers;
// returns how many it took.
std::int32_t FollowCrossingsInAvx2Lanes(const std::int16_t* scans, int channelCount, std::int32_t n,
                                        std::int32_t firstScan, EntryCrossings* entries);
