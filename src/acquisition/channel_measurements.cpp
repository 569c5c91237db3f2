#include "acquisition/channel_measurements.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <emmintrin.h>

namespace {

// Both targets are x86-64, where SSE2 is always there. A row of 24 samples
// in storage order is three vectors of eight; lane k of a row always holds
// list entry k % channelCount, since 24 is a multiple of every channel count.
constexpr int kLanes = 24;
constexpr int kVectors = 3;
// Pairs of rows whose lane sums fit 32-bit integers, however large the samples.
constexpr std::int32_t kSumChunkPairs = 32768;

__m128i Load(const std::int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// 64-bit lanes += the four unsigned 32-bit lanes of v.
void AddWidened(__m128i& low, __m128i& high, __m128i v) {
    const __m128i zero = _mm_setzero_si128();
    low = _mm_add_epi64(low, _mm_unpacklo_epi32(v, zero));
    high = _mm_add_epi64(high, _mm_unpackhi_epi32(v, zero));
}

// The totals of one of the row's three vectors of lanes, through the rows.
struct VectorTotals {
    std::int16_t lo[8];
    std::int16_t hi[8];
    std::int64_t sum[8];
    std::uint64_t sumOfSquares[8];
};

// Two rows at a time: interleaved, lane k of one row and lane k of the
// next hold the same entry, so pmaddwd adds their sums and their squares
// exactly (a square pair is at most 2^31, an unsigned 32-bit lane). Lanes
// 0 to 3 of the row come out of the interleaving of the low halves, 4 to 7
// of the high halves.
VectorTotals TotalsOfVector(const std::int16_t* data, std::int32_t rows) {
    const __m128i ones = _mm_set1_epi16(1);
    __m128i lo = _mm_set1_epi16(INT16_MAX);
    __m128i hi = _mm_set1_epi16(INT16_MIN);
    std::int64_t sum[8] = {};
    __m128i squares[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};

    const std::int32_t pairs = rows / 2;
    std::int32_t pair = 0;
    while (pair < pairs) {
        const std::int32_t end = std::min(pairs, pair + kSumChunkPairs);
        __m128i sumLow = _mm_setzero_si128();
        __m128i sumHigh = _mm_setzero_si128();
        for (; pair < end; ++pair) {
            const std::int16_t* p = data + static_cast<std::ptrdiff_t>(pair) * 2 * kLanes;
            const __m128i a = Load(p);
            const __m128i b = Load(p + kLanes);
            lo = _mm_min_epi16(lo, _mm_min_epi16(a, b));
            hi = _mm_max_epi16(hi, _mm_max_epi16(a, b));
            const __m128i low = _mm_unpacklo_epi16(a, b);
            const __m128i high = _mm_unpackhi_epi16(a, b);
            sumLow = _mm_add_epi32(sumLow, _mm_madd_epi16(low, ones));
            sumHigh = _mm_add_epi32(sumHigh, _mm_madd_epi16(high, ones));
            AddWidened(squares[0], squares[1], _mm_madd_epi16(low, low));
            AddWidened(squares[2], squares[3], _mm_madd_epi16(high, high));
        }
        std::int32_t lanes[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sumLow);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 4), sumHigh);
        for (int i = 0; i < 8; ++i) sum[i] += lanes[i];
    }

    VectorTotals totals = {};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(totals.lo), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(totals.hi), hi);
    for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(totals.sumOfSquares + 2 * i), squares[i]);
    std::copy(sum, sum + 8, totals.sum);
    return totals;
}

void Include(ChannelMeasurements& m, std::int16_t lo, std::int16_t hi, std::int64_t sum,
             std::uint64_t sumOfSquares) {
    m.minimum = std::min(m.minimum, lo);
    m.maximum = std::max(m.maximum, hi);
    m.sum += sum;
    m.sumOfSquares += sumOfSquares;
}

// Extremes, sum and sum of squares of each entry: the whole pairs of rows
// one vector of lanes at a time, which keeps each vector's totals in
// registers, then the samples after the last whole pair.
void MeasureTotals(const std::int16_t* data, std::int32_t count, int channelCount, ChannelMeasurements* out) {
    for (int j = 0; j < channelCount; ++j) {
        out[j] = ChannelMeasurements{};
        out[j].samples = count / channelCount;
        out[j].minimum = INT16_MAX;
        out[j].maximum = INT16_MIN;
    }
    const std::int32_t rows = count / kLanes / 2 * 2;
    for (int v = 0; v < kVectors; ++v) {
        const VectorTotals totals = TotalsOfVector(data + 8 * v, rows);
        for (int i = 0; i < 8; ++i) {
            Include(out[(8 * v + i) % channelCount], totals.lo[i], totals.hi[i], totals.sum[i],
                    totals.sumOfSquares[i]);
        }
    }
    for (std::int32_t i = rows * kLanes; i < count; ++i) {
        const std::int16_t v = data[i];
        Include(out[i % channelCount], v, v, v, static_cast<std::uint64_t>(v * v));
    }
}

// A sample at or above upper lies above the band, one at or below lower
// below it.
struct Band {
    std::int16_t upper;
    std::int16_t lower;
};

// The band around (maximum + minimum) / 2; false when the samples cannot
// reach both of its sides.
bool BandOf(const ChannelMeasurements& m, Band& band) {
    const std::int32_t twiceMid = m.maximum + m.minimum;
    const std::int32_t twiceHysteresis = 2 * CrossingHysteresis(m.PeakToPeak());
    // Rounded outwards, so the band is never narrower than asked for.
    const std::int32_t upper = (twiceMid + twiceHysteresis + 1) >> 1;
    const std::int32_t lower = (twiceMid - twiceHysteresis) >> 1;
    if (upper > m.maximum || lower < m.minimum) return false;
    band = Band{static_cast<std::int16_t>(upper), static_cast<std::int16_t>(lower)};
    return true;
}

void Note(Crossings& crossings, std::int32_t scan) {
    if (crossings.count == 0) crossings.first = scan;
    crossings.last = scan;
    ++crossings.count;
}

// Which side of the band an entry's signal was last seen on.
enum class Side { Unknown, Below, Above };

// The search for one entry. A row's samples above and below the band are
// bits 2k of 48-bit masks, k the lane; the entry's lanes are `lanes`.
struct EntrySearch {
    Band band;
    bool banded = false;
    std::uint64_t lanes = 0;
    Side side = Side::Unknown;
};

// Bits above position p.
std::uint64_t After(int p) { return ~((std::uint64_t{2} << p) - 1); }

// Goes from crossing to crossing through one row's marks of one entry; the
// row's lane k is scan firstScan + laneScan[k].
void FollowRow(EntrySearch& e, std::uint64_t above, std::uint64_t below, std::int32_t firstScan,
               const std::int32_t* laneScan, ChannelMeasurements& m) {
    above &= e.lanes;
    below &= e.lanes;
    if (e.side == Side::Unknown) {
        const std::uint64_t marked = above | below;
        if (!marked) return;
        const int p = __builtin_ctzll(marked);
        e.side = (above >> p) & 1 ? Side::Above : Side::Below;
    }
    for (;;) {
        std::uint64_t& next = e.side == Side::Above ? below : above;
        if (!next) return;
        const int p = __builtin_ctzll(next);
        const std::int32_t scan = firstScan + laneScan[p / 2];
        if (e.side == Side::Above) {
            Note(m.falling, scan);
            e.side = Side::Below;
        } else {
            Note(m.rising, scan);
            e.side = Side::Above;
        }
        above &= After(p);
        below &= After(p);
    }
}

void FollowSample(EntrySearch& e, std::int16_t v, std::int32_t scan, ChannelMeasurements& m) {
    if (v >= e.band.upper) {
        if (e.side == Side::Below) Note(m.rising, scan);
        e.side = Side::Above;
    } else if (v <= e.band.lower) {
        if (e.side == Side::Above) Note(m.falling, scan);
        e.side = Side::Below;
    }
}

// A row's lanes at or beyond the band, as bits 2k of 48 bits.
std::uint64_t Mask(__m128i a, __m128i b, __m128i c) {
    const std::uint64_t m = static_cast<std::uint32_t>(_mm_movemask_epi8(a)) |
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(b))) << 16 |
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(c))) << 32;
    return m & 0x555555555555ull;
}

// Per lane, the bounds that a sample must pass to lie beyond the band:
// v > above means at or above upper, below > v at or below lower. An entry
// without a band never passes them.
struct LaneBounds {
    __m128i above[kVectors];
    __m128i below[kVectors];
};

LaneBounds BoundsOf(const EntrySearch* search, const int* laneEntry, bool onlyCrossing) {
    std::int16_t above[kLanes];
    std::int16_t below[kLanes];
    for (int k = 0; k < kLanes; ++k) {
        const EntrySearch& e = search[laneEntry[k]];
        // upper lies above the minimum and lower below the maximum, so both
        // bounds stay inside 16 bits.
        const bool up = e.banded && !(onlyCrossing && e.side == Side::Above);
        const bool down = e.banded && !(onlyCrossing && e.side == Side::Below);
        above[k] = up ? static_cast<std::int16_t>(e.band.upper - 1) : INT16_MAX;
        below[k] = down ? static_cast<std::int16_t>(e.band.lower + 1) : INT16_MIN;
    }
    LaneBounds bounds;
    for (int v = 0; v < kVectors; ++v) {
        bounds.above[v] = Load(above + 8 * v);
        bounds.below[v] = Load(below + 8 * v);
    }
    return bounds;
}

// Whether any sample of the row passes the bounds.
bool Passes(const std::int16_t* row, const LaneBounds& bounds) {
    __m128i passed = _mm_setzero_si128();
    for (int v = 0; v < kVectors; ++v) {
        const __m128i x = Load(row + 8 * v);
        passed = _mm_or_si128(passed, _mm_or_si128(_mm_cmpgt_epi16(x, bounds.above[v]),
                                                   _mm_cmpgt_epi16(bounds.below[v], x)));
    }
    return _mm_movemask_epi8(passed) != 0;
}

// The crossings of every entry. Most rows only confirm the side each entry
// is on, so a row is first looked at, vectorised, for a sample that would
// cross: beyond the band on the side its entry is not known to be on. Only
// such a row is marked against the whole band and followed entry by entry.
void FindCrossings(const std::int16_t* data, std::int32_t count, int channelCount, ChannelMeasurements* out) {
    EntrySearch search[kMaxChannels];
    bool any = false;
    for (int j = 0; j < channelCount; ++j) {
        search[j].banded = BandOf(out[j], search[j].band);
        any = any || search[j].banded;
    }
    if (!any) return;
    // Each lane's entry and scan within its row; divisions are dear.
    int laneEntry[kLanes];
    std::int32_t laneScan[kLanes];
    for (int k = 0; k < kLanes; ++k) {
        laneEntry[k] = k % channelCount;
        laneScan[k] = k / channelCount;
        search[laneEntry[k]].lanes |= std::uint64_t{1} << (2 * k);
    }
    const LaneBounds band = BoundsOf(search, laneEntry, false);
    LaneBounds crossing = BoundsOf(search, laneEntry, true);

    const std::int32_t rows = count / kLanes;
    const std::int32_t scansPerRow = kLanes / channelCount;
    for (std::int32_t row = 0; row < rows; ++row) {
        const std::int16_t* p = data + static_cast<std::ptrdiff_t>(row) * kLanes;
        if (!Passes(p, crossing)) continue;
        __m128i above[kVectors];
        __m128i below[kVectors];
        for (int v = 0; v < kVectors; ++v) {
            const __m128i x = Load(p + 8 * v);
            above[v] = _mm_cmpgt_epi16(x, band.above[v]);
            below[v] = _mm_cmpgt_epi16(band.below[v], x);
        }
        const std::uint64_t aboveMarks = Mask(above[0], above[1], above[2]);
        const std::uint64_t belowMarks = Mask(below[0], below[1], below[2]);
        for (int j = 0; j < channelCount; ++j) {
            FollowRow(search[j], aboveMarks, belowMarks, row * scansPerRow, laneScan, out[j]);
        }
        crossing = BoundsOf(search, laneEntry, true);
    }
    for (std::int32_t i = rows * kLanes; i < count; ++i) {
        const int j = i % channelCount;
        if (search[j].banded) FollowSample(search[j], data[i], i / channelCount, out[j]);
    }
}

}  // namespace

double ChannelMeasurements::Rms() const {
    return samples > 0 ? std::sqrt(static_cast<double>(sumOfSquares) / samples) : 0.0;
}

double ChannelMeasurements::PeriodScans() const {
    double span = 0.0;
    std::int32_t periods = 0;
    for (const Crossings* c : {&rising, &falling}) {
        if (c->count < 2) continue;
        span += c->last - c->first;
        periods += c->count - 1;
    }
    return periods > 0 ? span / periods : 0.0;
}

std::int32_t CrossingHysteresis(std::int32_t peakToPeak) { return std::max(peakToPeak / 10, 1); }

void MeasureChannels(const std::int16_t* scans, std::int32_t scanCount, int channelCount,
                     ChannelMeasurements* out) {
    if (channelCount <= 0 || channelCount > kMaxChannels) return;
    if (scanCount <= 0) {
        for (int j = 0; j < channelCount; ++j) out[j] = ChannelMeasurements{};
        return;
    }
    MeasureTotals(scans, scanCount * channelCount, channelCount, out);
    FindCrossings(scans, scanCount * channelCount, channelCount, out);
}
