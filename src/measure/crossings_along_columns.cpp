#include "measure/crossings_along_columns.h"

#include <cstddef>
#include <cstring>

#include "columns/column_counts.h"
#include "lanes/cpu_features.h"
#include "lanes/sse2_lanes.h"
#include "measure/beyond_lanes.h"

namespace {

// Bounds that no count reaches, from above and from below.
constexpr std::int32_t kNeverAbove = 32768;
constexpr std::int32_t kNeverBelow = -32769;

// The entries of a column, one to a lane; the compares give -1 where they
// hold and 0 where not, as the sides are kept.
using Lanes = std::int32_t __attribute__((vector_size(16)));

Lanes Load(const std::int32_t* elements) {
    Lanes v;
    std::memcpy(&v, elements, sizeof v);
    return v;
}

void Store(std::int32_t* elements, Lanes v) { std::memcpy(elements, &v, sizeof v); }

// Bit j set where lane j of the first `lanes` holds -1.
std::uint32_t LaneBits(Lanes v, int lanes) {
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(v))));
    return bits & ((1u << lanes) - 1u);
}

bool Any(Lanes v) {
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace

CrossingsAlongColumns::CrossingsAlongColumns(const std::int16_t* scans, int channelCount, CountingForm form)
    : scans(scans), channelCount(channelCount), form(form) {
    for (int j = 0; j < kLanes; ++j) {
        upper[j] = kNeverAbove;
        lower[j] = kNeverBelow;
        above[j] = below[j] = 0;
        for (int k = 0; k < kEdgeLanes; ++k) {
            aboveEdges[j][k] = 32767;
            belowEdges[j][k] = -32768;
        }
    }
}

void CrossingsAlongColumns::Band(int j, std::int16_t upperEdge, std::int16_t lowerEdge) {
    upper[j] = upperEdge;
    lower[j] = lowerEdge;
    // x >= upper as x > upper - 1, and x <= lower as lower + 1 > x: in 16
    // bits, since lower < upper.
    static_assert(kEdgeLanes == kBeyondSamples, "the lanes that the search tests at once");
    for (int k = 0; k < kEdgeLanes; ++k) {
        const bool entry = k % channelCount == j;
        aboveEdges[j][k] = static_cast<std::int16_t>(entry ? upperEdge - 1 : 32767);
        belowEdges[j][k] = static_cast<std::int16_t>(entry ? lowerEdge + 1 : -32768);
    }
}

std::int32_t CrossingsAlongColumns::FirstBeyond(bool above, int j, std::int32_t from, std::int32_t to) const {
    const std::int16_t* edges = above ? aboveEdges[j] : belowEdges[j];
    const std::int32_t bound = above ? upper[j] : lower[j];
    if (form == CountingForm::OneByOne) return FirstBeyondOneByOne(scans, channelCount, above, j, from, to, bound);
#if defined(OSVARO_AVX2_LANES)
    if (form == CountingForm::Widest && HasAvx2()) {
        return FirstBeyondInAvx2Lanes(above, scans, channelCount, edges, j, from, to, bound);
    }
#endif
    return above ? FirstBeyondInLanesOf<Sse2, true>(scans, channelCount, edges, j, from, to, bound)
                 : FirstBeyondInLanesOf<Sse2, false>(scans, channelCount, edges, j, from, to, bound);
}

void CrossingsAlongColumns::Columns(std::int32_t from, std::int32_t rows, int count, const ColumnCounts* columns) {
    // x >= upper as x > upper - 1, x <= lower as lower + 1 > x: one compare each.
    const Lanes overUp = Load(upper) - 1;
    const Lanes underLow = Load(lower) + 1;
    // The sides in vector registers while the columns need only their
    // extremes, and in the elements while a column's crossings are looked up.
    Lanes isAbove = Load(above);
    Lanes isBelow = Load(below);
    for (int c = 0; c < count; ++c, from += rows) {
        const Lanes reachesAbove = Load(columns[c].hi) > overUp;
        const Lanes reachesBelow = underLow > Load(columns[c].lo);
        // Reaching one side alone, an entry ends the column on that side,
        // and crossed in it if it was on the other.
        const Lanes risesOnce = reachesAbove & ~reachesBelow & isBelow;
        const Lanes fallsOnce = reachesBelow & ~reachesAbove & isAbove;
        const Lanes both = reachesAbove & reachesBelow;
        isAbove = both ? isAbove : (isAbove | reachesAbove) & ~reachesBelow;
        isBelow = both ? isBelow : (isBelow | reachesBelow) & ~reachesAbove;
        if (!Any(risesOnce | fallsOnce | both)) continue;
        // A single crossing lies at the column's first sample beyond the
        // band on the side crossed to; reaching both sides, an entry may
        // cross any number of times.
        Store(above, isAbove);
        Store(below, isBelow);
        // Each entry's steps touch only its own state: entry by entry of each
        // kind, as their lanes' bits give them.
        const std::int32_t to = from + rows;
        for (std::uint32_t bits = LaneBits(risesOnce, channelCount); bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(bits);
            NoteCrossing(rising[j], FirstBeyond(true, j, from, to));
        }
        for (std::uint32_t bits = LaneBits(fallsOnce, channelCount); bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(bits);
            NoteCrossing(falling[j], FirstBeyond(false, j, from, to));
        }
        for (std::uint32_t bits = LaneBits(both, channelCount); bits != 0; bits &= bits - 1) {
            Follow(__builtin_ctz(bits), from, to);
        }
        isAbove = Load(above);
        isBelow = Load(below);
    }
    Store(above, isAbove);
    Store(below, isBelow);
}

void CrossingsAlongColumns::Scans(std::int32_t from, std::int32_t to) {
    for (int j = 0; j < channelCount; ++j) Follow(j, from, to);
}

void CrossingsAlongColumns::Follow(int j, std::int32_t from, std::int32_t to) {
    for (std::int32_t scan = from; scan < to; ++scan) {
        // The next sample beyond the band on a side other than the one last
        // seen; while the side is unknown, on either side.
        std::int32_t rises = to;
        std::int32_t falls = to;
        if (!above[j]) rises = FirstBeyond(true, j, scan, to);
        if (!below[j]) falls = FirstBeyond(false, j, scan, rises);
        scan = rises < falls ? rises : falls;
        if (scan == to) return;
        const bool up = scan == rises;
        if (above[j] || below[j]) NoteCrossing(up ? rising[j] : falling[j], scan);
        above[j] = up ? -1 : 0;
        below[j] = up ? 0 : -1;
    }
}

Crossings CrossingsAlongColumns::Rising(int j) const { return rising[j]; }

Crossings CrossingsAlongColumns::Falling(int j) const { return falling[j]; }
