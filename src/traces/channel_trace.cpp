#include "traces/channel_trace.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>

#include <emmintrin.h>

#include "scaling/range.h"
#include "columns/column_counts.h"
#include "traces/sample_source.h"

namespace {

// A new array's entries start at zero, points at (0, 0); an array that
// exists is reused.
template <typename Entry>
bool MakeIfAbsent(std::vector<Entry>& entries, std::int32_t count) {
    if (!entries.empty()) return true;
    try {
        entries.assign(static_cast<std::size_t>(count), Entry{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

template <typename Entry>
void Free(std::vector<Entry>& entries) {
    std::vector<Entry>().swap(entries);
}

// Statistics and points go four at a time, one column (or one channel's
// column) to a lane of the processor's vector registers; lane by lane the
// operations are those of one column alone, so every result is bit for bit
// the same.
using FloatLanes = float __attribute__((vector_size(16)));
using DoubleLanes = double __attribute__((vector_size(16)));
constexpr int kLanes = 4;

FloatLanes Broadcast(float v) { return FloatLanes{v, v, v, v}; }

// A column's running statistics, taken in the order its samples arrive.
struct ColumnStats {
    float sum = 0.0f;
    double sumSq = 0.0;
    Range extremes = EmptyRange();

    void Add(float v) {
        extremes.Include(v);
        sum += v;
        sumSq += static_cast<double>(v) * v;
    }
};

// Four columns' statistics, one to a lane.
struct StatsLanes {
    FloatLanes sum;
    DoubleLanes sumSqLow;   // lanes 0 and 1
    DoubleLanes sumSqHigh;  // lanes 2 and 3
    FloatLanes lo;
    FloatLanes hi;
};

// Four columns' running statistics as ColumnStats takes them, side by side.
struct FourColumns {
    StatsLanes stats;

    FourColumns() {
        const Range empty = EmptyRange();
        stats = StatsLanes{Broadcast(0.0f), DoubleLanes{0.0, 0.0}, DoubleLanes{0.0, 0.0}, Broadcast(empty.lo),
                           Broadcast(empty.hi)};
    }

    void Add(FloatLanes v) {
        // As Range::Include: lo only when lo > v, hi unless hi >= v.
        stats.lo = stats.lo > v ? v : stats.lo;
        stats.hi = stats.hi >= v ? stats.hi : v;
        stats.sum += v;
        const DoubleLanes low = {v[0], v[1]};
        const DoubleLanes high = {v[2], v[3]};
        stats.sumSqLow += low * low;
        stats.sumSqHigh += high * high;
    }
};

// The values in volts that four columns' points show.
struct ShownLanes {
    FloatLanes mean;
    FloatLanes hi;
    FloatLanes lo;
    FloatLanes upper;  // the band's edges
    FloatLanes lower;
};

// Each lane's square root where it is above zero, else 0 (a NaN too),
// rounded to float: both lanes of a register at once. The root and the
// rounding are IEEE's, correctly rounded, so each lane is what the same
// operations on its double alone give; the larger of a lane and zero takes
// zero for a NaN and for either zero, as the second operand.
FloatLanes SquareRootsAboveZero(DoubleLanes low, DoubleLanes high) {
    const __m128d zero = _mm_setzero_pd();
    const __m128 lowRoots = _mm_cvtpd_ps(_mm_sqrt_pd(_mm_max_pd(low, zero)));
    const __m128 highRoots = _mm_cvtpd_ps(_mm_sqrt_pd(_mm_max_pd(high, zero)));
    return _mm_movelh_ps(lowRoots, highRoots);
}

// Lanes of sums, each divided by a column's sample count. Dividing by a
// power of two scales by an exact power of two, which multiplying by the
// reciprocal gives to the bit, for a fraction of a division's time.
template <typename Scalar, typename Lanes>
Lanes PerSample(Lanes sums, std::int32_t decimation) {
    const Scalar samples = static_cast<Scalar>(decimation);
    if (decimation > 0 && (decimation & (decimation - 1)) == 0) return sums * (Scalar{1} / samples);
    return sums / samples;
}

// Inlined into the column loops, so that the roots of columns in a row overlap.
[[gnu::always_inline]] inline ShownLanes Shown(const StatsLanes& stats, std::int32_t decimation) {
    const FloatLanes mean = PerSample<float>(stats.sum, decimation);

    // The band is the population standard deviation about the mean, from
    // the sum of squares; rounding can make the variance slightly negative,
    // which counts as no spread at all.
    const DoubleLanes meanLow = {mean[0], mean[1]};
    const DoubleLanes meanHigh = {mean[2], mean[3]};
    const DoubleLanes varianceLow = PerSample<double>(stats.sumSqLow, decimation) - meanLow * meanLow;
    const DoubleLanes varianceHigh = PerSample<double>(stats.sumSqHigh, decimation) - meanHigh * meanHigh;
    const FloatLanes spread = SquareRootsAboveZero(varianceLow, varianceHigh);

    // The band never leaves the envelope: a single spike would otherwise
    // push mean - spread below the column's minimum. Chosen as std::min and
    // std::max choose.
    const FloatLanes above = mean + spread;
    const FloatLanes below = mean - spread;
    return ShownLanes{mean, stats.hi, stats.lo, stats.hi < above ? stats.hi : above,
                      below < stats.lo ? stats.lo : below};
}

// Each lane within lo to hi; a NaN stays as it is.
FloatLanes Within(FloatLanes v, float lo, float hi) {
    const FloatLanes low = Broadcast(lo), high = Broadcast(hi);
    v = v < low ? low : v;
    return v > high ? high : v;
}

// The pixel rows of what four columns show. A span that the user chose can
// be narrower than the signal; what lies beyond it is drawn on the data
// area's edge, clipped in volts, so that the band stays inside the envelope.
// The autoscale's span always holds the signal, and its rows are mapped as
// they are.
ShownLanes Rows(ShownLanes volts, const Axis& yAxis) {
    if (yAxis.value.hi < yAxis.autoscaleBound) {
        const float lo = yAxis.value.lo, hi = yAxis.value.hi;
        for (FloatLanes* lanes : {&volts.mean, &volts.hi, &volts.lo, &volts.upper, &volts.lower}) {
            *lanes = Within(*lanes, lo, hi);
        }
    }
    return ShownLanes{yAxis.MapEach(volts.mean), yAxis.MapEach(volts.hi), yAxis.MapEach(volts.lo),
                      yAxis.MapEach(volts.upper), yAxis.MapEach(volts.lower)};
}

// A trace's arrays, taken once for a run of columns, so that their stores
// need not read the vectors again after each other store.
struct TracePoints {
    PointF* mean;
    ColumnVolts* volts;
    PointF* envelope;  // null while decimation is 1
    PointF* band;
    std::int32_t columns;
};

TracePoints PointsOf(ChannelTrace& trace) {
    return TracePoints{trace.meanPoints.data(), trace.columnVolts.data(), trace.envelopePoints.data(),
                       trace.bandPoints.data(), trace.columns};
}

// Column s's points from lane k of rows, at x, and its values from lane k
// of volts. Entry s runs along the upper edge from the left, entry
// 2 x columns - 1 - s along the lower edge back from the right, so each
// array is one outline.
void StorePoints(const TracePoints& trace, std::int32_t s, float x, const ShownLanes& volts, const ShownLanes& rows,
                 int k, std::int32_t decimation) {
    trace.mean[s] = PointF{x, rows.mean[k]};
    trace.volts[s] = ColumnVolts{volts.mean[k], volts.lo[k], volts.hi[k]};
    if (decimation == 1) return;
    const std::int32_t back = 2 * trace.columns - 1 - s;
    trace.envelope[s] = PointF{x, rows.hi[k]};
    trace.envelope[back] = PointF{x, rows.lo[k]};
    trace.band[s] = PointF{x, rows.upper[k]};
    trace.band[back] = PointF{x, rows.lower[k]};
}

float ColumnX(const ChannelTrace& trace, std::int32_t s) {
    return static_cast<float>(trace.xAxis->Map(static_cast<float>(s)));
}

// Columns s to s + 3 of one trace, one to a lane.
void StoreFourColumns(ChannelTrace& trace, std::int32_t s, const StatsLanes& stats, std::int32_t decimation) {
    const ShownLanes volts = Shown(stats, decimation);
    const ShownLanes rows = Rows(volts, *trace.yAxis);
    const TracePoints points = PointsOf(trace);
    for (int k = 0; k < kLanes; ++k) StorePoints(points, s + k, ColumnX(trace, s + k), volts, rows, k, decimation);
}

// Column s alone.
void StoreColumn(ChannelTrace& trace, std::int32_t s, const ColumnStats& stats, std::int32_t decimation) {
    const StatsLanes lanes{Broadcast(stats.sum), DoubleLanes{stats.sumSq, stats.sumSq},
                           DoubleLanes{stats.sumSq, stats.sumSq}, Broadcast(stats.extremes.lo),
                           Broadcast(stats.extremes.hi)};
    const ShownLanes volts = Shown(lanes, decimation);
    StorePoints(PointsOf(trace), s, ColumnX(trace, s), volts, Rows(volts, *trace.yAxis), 0, decimation);
}

// The counts that a reader hands over, read in place: each sample as the
// reader's Get gives it, without a call per sample.
struct CountsInPlace {
    SampleCounts counts;
    float Get(std::int32_t row) const {
        return static_cast<float>(counts.first[row * counts.stride] * counts.voltsPerCount);
    }
};

// Source is CountsInPlace when the trace's reader hands its counts, and the
// SampleSource interface otherwise; both give the same values.
template <typename Source>
void Condense(ChannelTrace& trace, const Source& source, std::int32_t decimation) {
    constexpr int kTogether = kLanes;
    const std::int32_t columns = trace.columns;
    std::int32_t s = 0;
    for (; s + kTogether <= columns; s += kTogether) {
        FourColumns four;
        const std::int32_t row = s * decimation;
        for (std::int32_t j = 0; j < decimation; ++j) {
            four.Add(FloatLanes{source.Get(row + j), source.Get(row + decimation + j),
                                source.Get(row + 2 * decimation + j), source.Get(row + 3 * decimation + j)});
        }
        StoreFourColumns(trace, s, four.stats, decimation);
    }
    for (; s < columns; ++s) {
        ColumnStats stats;
        for (std::int32_t j = 0; j < decimation; ++j) stats.Add(source.Get(s * decimation + j));
        StoreColumn(trace, s, stats, decimation);
    }
}

// Whether a column's statistics can come from its raw counts. A sample is
// count x voltsPerCount rounded to float; with voltsPerCount = m x 2^e, m an
// odd integer, every product is exact when |count| x m <= 2^24, and so is
// every partial float sum of a column when decimation x 32768 x m <= 2^24:
// each is then an integer multiple of 2^e below 2^24 x 2^e. Every square,
// formed in double, and every partial double sum of squares is then exact as
// well (below 2^53 units of 2^2e). So the float sum and the double sum of
// squares, in any order, are the integer sums of the counts and of their
// squares, scaled once: bit for bit. The ranges' 10/32768 (m = 5) and
// 2/32768 (m = 1) allow decimations up to 102 and 512; the plan's largest
// is 64.
bool CountSumsAreExact(float voltsPerCount, std::int32_t decimation) {
    if (!(voltsPerCount >= std::numeric_limits<float>::min()) || !std::isfinite(voltsPerCount)) return false;
    if (decimation < 1) return false;
    int exponent = 0;
    const float fraction = std::frexp(voltsPerCount, &exponent);  // in [0.5, 1)
    // Units below the smallest normal float, and sums near the largest one,
    // are left to the floats.
    if (exponent - 24 < std::numeric_limits<float>::min_exponent - 1 || exponent > 64) return false;
    std::uint32_t m = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    while (m % 2 == 0) m /= 2;
    return static_cast<std::uint64_t>(decimation) * 32768u * m <= (std::uint64_t{1} << 24);
}

// Up to four channels' column from their counts, one channel to a lane, as
// the samples' statistics would be (see CountSumsAreExact).
struct CountScale {
    FloatLanes voltsPerCount;
    DoubleLanes squareLow;  // voltsPerCount squared, lanes 0 and 1
    DoubleLanes squareHigh;
};

StatsLanes FromCounts(const ColumnCounts& counts, const CountScale& scale) {
    using IntLanes = std::int32_t __attribute__((vector_size(16)));
    IntLanes sum, lo, hi;
    std::memcpy(&sum, counts.sum, sizeof sum);
    std::memcpy(&lo, counts.lo, sizeof lo);
    std::memcpy(&hi, counts.hi, sizeof hi);
    const DoubleLanes sumSqLow = {static_cast<double>(counts.sumSq[0]), static_cast<double>(counts.sumSq[1])};
    const DoubleLanes sumSqHigh = {static_cast<double>(counts.sumSq[2]), static_cast<double>(counts.sumSq[3])};
    return StatsLanes{__builtin_convertvector(sum, FloatLanes) * scale.voltsPerCount, sumSqLow * scale.squareLow,
                      sumSqHigh * scale.squareHigh, __builtin_convertvector(lo, FloatLanes) * scale.voltsPerCount,
                      __builtin_convertvector(hi, FloatLanes) * scale.voltsPerCount};
}

// The arrays that Compute makes; false, with the points freed, when one
// cannot be made.
bool PrepareArrays(ChannelTrace& trace, std::int32_t planColumns, std::int32_t decimation) {
    if (trace.columns != planColumns) trace.FreePoints();
    trace.columns = planColumns;
    bool made = MakeIfAbsent(trace.meanPoints, trace.columns) && MakeIfAbsent(trace.columnVolts, trace.columns);
    if (made && decimation > 1) {
        made = MakeIfAbsent(trace.envelopePoints, 2 * trace.columns) &&
               MakeIfAbsent(trace.bandPoints, 2 * trace.columns);
    }
    // Without its arrays the trace cannot be computed: it shows nothing
    // and tries again with the next half buffer.
    if (!made) trace.FreePoints();
    return made;
}

// Whether the traces read the channels of one block in list order, each
// handing counts that can be summed as integers, and map through the same
// axes.
bool InterleavedCounts(const ChannelTrace* traces, int count, std::int32_t decimation, SampleCounts* counts) {
    static_assert(kMaxChannels <= kLanes, "a column's channels go one to a lane");
    if (count < 1 || count > kMaxChannels) return false;
    for (int i = 0; i < count; ++i) {
        if (traces[i].xAxis != traces[0].xAxis || traces[i].yAxis != traces[0].yAxis) return false;
        if (!traces[i].reader || !traces[i].reader->HandCounts(counts[i])) return false;
        if (counts[i].stride != count || counts[i].first != counts[0].first + i) return false;
        if (!CountSumsAreExact(counts[i].voltsPerCount, decimation)) return false;
    }
    return true;
}

}  // namespace

void ChannelTrace::Compute(std::int32_t planColumns, std::int32_t decimation) {
    if (!PrepareArrays(*this, planColumns, decimation)) return;
    SampleCounts counts;
    if (reader->HandCounts(counts)) {
        Condense(*this, CountsInPlace{counts}, decimation);
    } else {
        Condense(*this, *reader, decimation);
    }
}

bool ComputesInIntegers(const ChannelTrace* traces, int count, std::int32_t decimation) {
    SampleCounts counts[kMaxChannels];
    return InterleavedCounts(traces, count, decimation, counts);
}

bool BeginTracesFromCounts(ChannelTrace* traces, int count, std::int32_t planColumns, std::int32_t decimation,
                           TracesFromCounts& out) {
    SampleCounts counts[kMaxChannels];
    if (!InterleavedCounts(traces, count, decimation, counts)) return false;
    out = TracesFromCounts{traces, count, decimation, counts[0].first, {}, {}};
    for (int i = 0; i < count; ++i) {
        out.voltsPerCount[i] = counts[i].voltsPerCount;
        out.prepared[i] = PrepareArrays(traces[i], planColumns, decimation);
    }
    return true;
}

void StoreColumns(const TracesFromCounts& traces, const CountedColumns& columns) {
    // Lanes without a channel repeat the last one's scale.
    CountScale scale;
    for (int k = 0; k < kLanes; ++k) {
        scale.voltsPerCount[k] = traces.voltsPerCount[k < traces.count ? k : traces.count - 1];
    }
    const DoubleLanes unitLow = {scale.voltsPerCount[0], scale.voltsPerCount[1]};
    const DoubleLanes unitHigh = {scale.voltsPerCount[2], scale.voltsPerCount[3]};
    scale.squareLow = unitLow * unitLow;
    scale.squareHigh = unitHigh * unitHigh;

    // Each column's channels are scaled and mapped together, one to a lane:
    // first the values of the block's columns, whose divisions and roots
    // then overlap, then their points.
    assert(columns.count <= kColumnsPerBlock);
    const ChannelTrace& leader = traces.traces[0];
    ShownLanes volts[kColumnsPerBlock];
    ShownLanes rows[kColumnsPerBlock];
    for (int c = 0; c < columns.count; ++c) {
        volts[c] = Shown(FromCounts(columns.counts[c], scale), traces.decimation);
        rows[c] = Rows(volts[c], *leader.yAxis);
    }
    float x[kColumnsPerBlock];
    for (int c = 0; c < columns.count; ++c) x[c] = ColumnX(leader, columns.firstColumn + c);
    for (int i = 0; i < traces.count; ++i) {
        if (!traces.prepared[i]) continue;
        const TracePoints points = PointsOf(traces.traces[i]);
        for (int c = 0; c < columns.count; ++c) {
            StorePoints(points, columns.firstColumn + c, x[c], volts[c], rows[c], i, traces.decimation);
        }
    }
}

void ComputeTraces(ChannelTrace* traces, int count, std::int32_t planColumns, std::int32_t decimation) {
    TracesFromCounts integers;
    if (!BeginTracesFromCounts(traces, count, planColumns, decimation, integers)) {
        for (int i = 0; i < count; ++i) traces[i].Compute(planColumns, decimation);
        return;
    }
    // Column by column through the block, every channel at once: the block
    // is read once, in the order it lies in memory.
    CountColumnsInBlocks(integers.first, count, decimation, planColumns,
                         [&integers](const CountedColumns& columns) { StoreColumns(integers, columns); });
}

void ChannelTrace::FreePoints() {
    Free(meanPoints);
    Free(envelopePoints);
    Free(bandPoints);
    Free(columnVolts);
}
