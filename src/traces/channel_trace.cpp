#include "traces/channel_trace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "scaling/range.h"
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

// The population standard deviation of a column, from the mean and the sum
// of squares; rounding can make the variance slightly negative, which
// counts as no spread at all.
float Spread(float mean, double sumSq, std::int32_t decimation) {
    const double variance = sumSq / decimation - static_cast<double>(mean) * mean;
    return variance > 0.0 ? static_cast<float>(std::sqrt(variance)) : 0.0f;
}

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

// Maps column s's statistics to its points.
void StoreColumn(ChannelTrace& trace, std::int32_t s, ColumnStats stats, std::int32_t decimation) {
    const float mean = stats.sum / static_cast<float>(decimation);
    const float x = static_cast<float>(trace.xAxis->Map(static_cast<float>(s)));
    trace.meanPoints[s] = PointF{x, static_cast<float>(trace.yAxis->Map(mean))};
    trace.columnVolts[s] = ColumnVolts{mean, stats.extremes.lo, stats.extremes.hi};
    if (decimation == 1) return;

    // Entry s runs along the upper edge from the left, entry k along the
    // lower edge back from the right, so each array is one outline.
    const Axis& yAxis = *trace.yAxis;
    const std::int32_t k = 2 * trace.columns - 1 - s;
    trace.envelopePoints[s] = PointF{x, static_cast<float>(yAxis.Map(stats.extremes.hi))};
    trace.envelopePoints[k] = PointF{x, static_cast<float>(yAxis.Map(stats.extremes.lo))};

    // The band never leaves the envelope: a single spike would otherwise
    // push mean - spread below the column's minimum.
    const float spread = Spread(mean, stats.sumSq, decimation);
    const float upper = std::min(static_cast<float>(mean + spread), stats.extremes.hi);
    const float lower = std::max(static_cast<float>(mean - spread), stats.extremes.lo);
    trace.bandPoints[s] = PointF{x, static_cast<float>(yAxis.Map(upper))};
    trace.bandPoints[k] = PointF{x, static_cast<float>(yAxis.Map(lower))};
}

// Four columns' running statistics side by side, one column to a lane of
// the processor's vector registers. Each lane adds its own column's samples
// in the order they arrive, with the same float sum, double sum of squares
// and comparisons as ColumnStats, so every result is bit for bit the same;
// only the four columns go at once.
using FloatLanes = float __attribute__((vector_size(16)));
using DoubleLanes = double __attribute__((vector_size(16)));

struct FourColumns {
    FloatLanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
    DoubleLanes sumSqLow = {0.0, 0.0};   // lanes 0 and 1
    DoubleLanes sumSqHigh = {0.0, 0.0};  // lanes 2 and 3
    FloatLanes lo;
    FloatLanes hi;

    FourColumns() {
        const Range empty = EmptyRange();
        lo = FloatLanes{empty.lo, empty.lo, empty.lo, empty.lo};
        hi = FloatLanes{empty.hi, empty.hi, empty.hi, empty.hi};
    }

    void Add(FloatLanes v) {
        // As Range::Include: lo only when lo > v, hi unless hi >= v.
        lo = lo > v ? v : lo;
        hi = hi >= v ? hi : v;
        sum += v;
        const DoubleLanes low = {v[0], v[1]};
        const DoubleLanes high = {v[2], v[3]};
        sumSqLow += low * low;
        sumSqHigh += high * high;
    }

    ColumnStats Lane(int k) const {
        ColumnStats stats;
        stats.sum = sum[k];
        stats.sumSq = k < 2 ? sumSqLow[k] : sumSqHigh[k - 2];
        stats.extremes = Range{lo[k], hi[k]};
        return stats;
    }
};

// The counts that a reader hands over, read in place: each sample as the
// reader's Get gives it, without a call per sample.
struct CountsInPlace {
    SampleCounts counts;
    float Get(std::int32_t row) const { return static_cast<float>(counts.first[row * counts.stride] * counts.voltsPerCount); }
};

// Source is CountsInPlace when the trace's reader hands its counts, and the
// SampleSource interface otherwise; both give the same values.
template <typename Source>
void Condense(ChannelTrace& trace, const Source& source, std::int32_t decimation) {
    constexpr int kTogether = 4;
    const std::int32_t columns = trace.columns;
    std::int32_t s = 0;
    for (; s + kTogether <= columns; s += kTogether) {
        FourColumns four;
        const std::int32_t row = s * decimation;
        for (std::int32_t j = 0; j < decimation; ++j) {
            four.Add(FloatLanes{source.Get(row + j), source.Get(row + decimation + j),
                                source.Get(row + 2 * decimation + j), source.Get(row + 3 * decimation + j)});
        }
        for (int k = 0; k < kTogether; ++k) StoreColumn(trace, s + k, four.Lane(k), decimation);
    }
    for (; s < columns; ++s) {
        ColumnStats stats;
        for (std::int32_t j = 0; j < decimation; ++j) stats.Add(source.Get(s * decimation + j));
        StoreColumn(trace, s, stats, decimation);
    }
}

}  // namespace

void ChannelTrace::Compute(std::int32_t planColumns, std::int32_t decimation) {
    if (columns != planColumns) FreePoints();
    columns = planColumns;

    bool made = MakeIfAbsent(meanPoints, columns) && MakeIfAbsent(columnVolts, columns);
    if (made && decimation > 1) {
        made = MakeIfAbsent(envelopePoints, 2 * columns) && MakeIfAbsent(bandPoints, 2 * columns);
    }
    if (!made) {
        // Without its arrays the trace cannot be computed: it shows nothing
        // and tries again with the next half buffer.
        FreePoints();
        return;
    }

    SampleCounts counts;
    if (reader->HandCounts(counts)) {
        Condense(*this, CountsInPlace{counts}, decimation);
    } else {
        Condense(*this, *reader, decimation);
    }
}

void ChannelTrace::FreePoints() {
    Free(meanPoints);
    Free(envelopePoints);
    Free(bandPoints);
    Free(columnVolts);
}
