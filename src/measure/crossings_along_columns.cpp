#include "measure/crossings_along_columns.h"

#include <cstddef>
#include <cstring>

#include "columns/column_counts.h"
#include "lanes/sse2_lanes.h"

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

bool Any(Lanes v) {
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// A group of 24 samples, three SSE2 registers from the start of a scan:
// lane k holds entry k % channels, since 24 is a multiple of every channel
// count.
constexpr int kGroup = 3 * Sse2::kLanes;

// Which lanes of a group hold which entry, every bit set in those lanes.
struct EntryLanes {
    std::int16_t of[kMaxChannels][kMaxChannels][kGroup] = {};  // [channels - 1][entry][lane]
    constexpr EntryLanes() {
        for (int c = 1; c <= kMaxChannels; ++c)
            for (int k = 0; k < kGroup; ++k) of[c - 1][k % c][k] = -1;
    }
};
constexpr EntryLanes kEntryLanes{};

// The first of the scans [from, to) whose sample of entry j lies beyond
// bound, at or above it (kAbove) or at or below it; to when none does.
template <int kChannels, bool kAbove>
std::int32_t FirstBeyondOf(const std::int16_t* scans, int j, std::int32_t from, std::int32_t to, std::int32_t bound) {
    // x >= bound as x > bound - 1, and x <= bound as bound + 1 > x: in 16
    // bits, since an upper edge is above -32768 and a lower one below
    // 32767. The lanes of the other entries hold a bound that no sample
    // passes.
    const std::int16_t edge = static_cast<std::int16_t>(kAbove ? bound - 1 : bound + 1);
    const std::int16_t never = kAbove ? 32767 : -32768;
    const std::int16_t* lanes = kEntryLanes.of[kChannels - 1][j];
    using V = Sse2::V;
    V bounds[3];
    for (int r = 0; r < 3; ++r) {
        const V entry = Sse2::Load(lanes + Sse2::kLanes * r);
        bounds[r] = Sse2::Or(Sse2::And(entry, Sse2::Set16(edge)), Sse2::AndNot(entry, Sse2::Set16(never)));
    }
    const auto beyond = [&bounds](const std::int16_t* p, int r) {
        const V x = Sse2::Load(p + Sse2::kLanes * r);
        return kAbove ? Sse2::Greater16(x, bounds[r % 3]) : Sse2::Greater16(bounds[r % 3], x);
    };
    // Two groups at a time, then one.
    constexpr std::int32_t kGroupScans = kGroup / kChannels;
    std::int32_t scan = from;
    for (; scan + 2 * kGroupScans <= to; scan += 2 * kGroupScans) {
        const std::int16_t* p = scans + static_cast<std::ptrdiff_t>(scan) * kChannels;
        V any = beyond(p, 0);
        for (int r = 1; r < 6; ++r) any = Sse2::Or(any, beyond(p, r));
        if (Sse2::Any(any)) break;
    }
    for (; scan + kGroupScans <= to; scan += kGroupScans) {
        const std::int16_t* p = scans + static_cast<std::ptrdiff_t>(scan) * kChannels;
        const V hits[3] = {beyond(p, 0), beyond(p, 1), beyond(p, 2)};
        if (!Sse2::Any(Sse2::Or(Sse2::Or(hits[0], hits[1]), hits[2]))) continue;
        return scan + __builtin_ctz(Sse2::Bits(hits[0], hits[1], hits[2])) / kChannels;
    }
    for (; scan < to; ++scan) {
        const std::int32_t v = scans[static_cast<std::ptrdiff_t>(scan) * kChannels + j];
        if (kAbove ? v >= bound : v <= bound) return scan;
    }
    return to;
}

template <bool kAbove>
std::int32_t FirstBeyond(const std::int16_t* scans, int channels, int j, std::int32_t from, std::int32_t to,
                         std::int32_t bound) {
    switch (channels) {
        case 1: return FirstBeyondOf<1, kAbove>(scans, j, from, to, bound);
        case 2: return FirstBeyondOf<2, kAbove>(scans, j, from, to, bound);
        case 3: return FirstBeyondOf<3, kAbove>(scans, j, from, to, bound);
        default: return FirstBeyondOf<4, kAbove>(scans, j, from, to, bound);
    }
}

}  // namespace

CrossingsAlongColumns::CrossingsAlongColumns(const std::int16_t* scans, int channelCount)
    : scans(scans), channelCount(channelCount) {
    for (int j = 0; j < kLanes; ++j) {
        upper[j] = kNeverAbove;
        lower[j] = kNeverBelow;
        above[j] = below[j] = 0;
    }
}

void CrossingsAlongColumns::Band(int j, std::int16_t upperEdge, std::int16_t lowerEdge) {
    upper[j] = upperEdge;
    lower[j] = lowerEdge;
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
        const std::int32_t to = from + rows;
        for (int j = 0; j < channelCount; ++j) {
            if (risesOnce[j]) NoteCrossing(rising[j], FirstBeyond<true>(scans, channelCount, j, from, to, upper[j]));
            if (fallsOnce[j]) NoteCrossing(falling[j], FirstBeyond<false>(scans, channelCount, j, from, to, lower[j]));
            if (both[j]) Follow(j, from, to);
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
        if (!above[j]) rises = FirstBeyond<true>(scans, channelCount, j, scan, to, upper[j]);
        if (!below[j]) falls = FirstBeyond<false>(scans, channelCount, j, scan, rises, lower[j]);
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
