#include "measure/channel_measurements.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <emmintrin.h>

namespace {

// Every target has SSE2: x86-64 always, and the 32-bit build asks for it
// (cmake/mingw-w64-i686.cmake). A row of 24 samples in storage order is
// three vectors of eight; lane k of a row always holds list entry
// k % channelCount, since 24 is a multiple of every channel count.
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

// The band around (maximum + minimum) / 2, in the entry's search; left
// without one when the samples cannot reach both of its sides.
bool Band(const ChannelMeasurements& m, EntryCrossings& search) {
    const std::int32_t twiceMid = m.maximum + m.minimum;
    const std::int32_t twiceHysteresis = 2 * CrossingHysteresis(m.PeakToPeak());
    // Rounded outwards, so the band is never narrower than asked for.
    const std::int32_t upper = (twiceMid + twiceHysteresis + 1) >> 1;
    const std::int32_t lower = (twiceMid - twiceHysteresis) >> 1;
    if (upper > m.maximum || lower < m.minimum) return false;
    search.banded = true;
    search.upper = static_cast<std::int16_t>(upper);
    search.lower = static_cast<std::int16_t>(lower);
    return true;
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

void MeasureCrossings(const std::int16_t* scans, std::int32_t scanCount, int channelCount, ChannelMeasurements* out) {
    EntryCrossings search[kMaxChannels];
    bool any = false;
    for (int j = 0; j < channelCount; ++j) any = Band(out[j], search[j]) || any;
    if (!any) return;
    FollowCrossings(scans, 0, scanCount, channelCount, search);
    for (int j = 0; j < channelCount; ++j) {
        out[j].rising = search[j].rising;
        out[j].falling = search[j].falling;
    }
}

void MeasureChannels(const std::int16_t* scans, std::int32_t scanCount, int channelCount,
                     ChannelMeasurements* out) {
    if (channelCount <= 0 || channelCount > kMaxChannels) return;
    if (scanCount <= 0) {
        for (int j = 0; j < channelCount; ++j) out[j] = ChannelMeasurements{};
        return;
    }
    MeasureTotals(scans, scanCount * channelCount, channelCount, out);
    MeasureCrossings(scans, scanCount, channelCount, out);
}

MeasurementsAlongColumns::MeasurementsAlongColumns(const std::int16_t* scans, std::int32_t scanCount,
                                                   int channelCount, const RawRange* extremes)
    : scans(scans), scanCount(scanCount), channelCount(channelCount), crossings(scans, scanCount, channelCount) {
    if (channelCount <= 0 || channelCount > kMaxChannels) return;
    for (int j = 0; j < channelCount; ++j) {
        measured[j].samples = scanCount;
        measured[j].minimum = extremes[j].lo;
        measured[j].maximum = extremes[j].hi;
        EntryCrossings band;
        if (!Band(measured[j], band)) continue;
        crossings.Band(j, band.upper, band.lower);
        anyBand = true;
    }
}

void MeasurementsAlongColumns::Counted(const CountedColumns& columns) {
    if (columns.first != scans || columns.channels != channelCount || columns.from != counted || columns.count < 1 ||
        columns.rows > (scanCount - counted) / columns.count) {
        outOfTurn = true;
        return;
    }
    counted += columns.count * columns.rows;
    // Every element, which the compiler takes in vector lanes; those beyond
    // the channel count are left out after.
    std::int64_t sum[kMaxInterleaved] = {};
    std::int64_t sumOfSquares[kMaxInterleaved] = {};
    for (int c = 0; c < columns.count; ++c) {
        for (int k = 0; k < kMaxInterleaved; ++k) {
            sum[k] += columns.counts[c].sum[k];
            sumOfSquares[k] += columns.counts[c].sumSq[k];
        }
    }
    for (int j = 0; j < channelCount; ++j) {
        measured[j].sum += sum[j];
        measured[j].sumOfSquares += static_cast<std::uint64_t>(sumOfSquares[j]);
    }
    if (anyBand) crossings.Columns(columns.from, columns.rows, columns.count, columns.counts);
}

void MeasurementsAlongColumns::Finish(ChannelMeasurements* out) {
    if (outOfTurn || counted <= 0) {
        MeasureChannels(scans, scanCount, channelCount, out);
        return;
    }
    // The plan's columns may leave the last few scans out.
    const std::int32_t count = scanCount * channelCount;
    for (std::int32_t i = counted * channelCount; i < count; ++i) {
        const std::int16_t v = scans[i];
        measured[i % channelCount].sum += v;
        measured[i % channelCount].sumOfSquares += static_cast<std::uint64_t>(v * v);
    }
    if (anyBand) crossings.Scans(counted, scanCount);
    for (int j = 0; j < channelCount; ++j) {
        out[j] = measured[j];
        out[j].rising = crossings.Rising(j);
        out[j].falling = crossings.Falling(j);
    }
}
