/*
 * Computes each channel's minimum, maximum, sum and sum of squares over a block of columns. The
 * run-time channel count becomes a template argument, the results are reset, a vector form takes
 * the front of every column, and a scalar loop adds the rest. That order matters: with one, two or
 * four channels the vector form stores over the results, so the scalar loop must follow it.
 */
#include "columns/column_counts.h"

#include "lanes/cpu_features.h"

#if defined(__SSE2__)
#include "lanes/sse2_lanes.h"
#include "columns/column_lanes.h"
#endif

namespace {

// The counts that the vector lanes did not take, one at a time, from the
// start of a scan.
template <int kChannels>
void CountOneByOne(const std::int16_t* counts, std::int32_t n, ColumnCounts& out) {
    for (std::int32_t i = 0; i < n; i += kChannels) {
        for (int c = 0; c < kChannels; ++c) {
            const std::int32_t v = counts[i + c];
            out.lo[c] = v < out.lo[c] ? v : out.lo[c];
            out.hi[c] = v > out.hi[c] ? v : out.hi[c];
            // Fits 32 bits even at the limit: 65,536 rows of -32768 sum to exactly -2^31.
            out.sum[c] += v;
            out.sumSq[c] += static_cast<std::int64_t>(v) * v;
        }
    }
}

// The counts that the vector lanes take of each column, the same for all.
std::int32_t CountInVectorLanes(const std::int16_t* scans, int channels, std::int32_t rows, int count,
                                ColumnCounts* out, CountingForm form) {
    if (form == CountingForm::OneByOne) return 0;
#if defined(OSVARO_AVX2_LANES)
    if (form == CountingForm::Widest && HasAvx2()) return CountColumnsInAvx2Lanes(scans, channels, rows, count, out);
#endif
#if defined(__SSE2__)
    return CountColumnsInLanesOf<Sse2>(channels, scans, rows, count, out);
#else
    (void)scans, (void)channels, (void)rows, (void)count, (void)out;
    return 0;
#endif
}

template <int kChannels>
void CountColumnsOf(const std::int16_t* scans, std::int32_t rows, int count, ColumnCounts* out, CountingForm form) {
    for (int k = 0; k < count; ++k) {
        for (int c = 0; c < kMaxChannels; ++c) {
            // Set before the lanes run: the three-channel vector form merges into these values,
            // and a form that takes nothing leaves them for the scalar loop.
            out[k].lo[c] = 32767;
            out[k].hi[c] = -32768;
            out[k].sum[c] = 0;
            out[k].sumSq[c] = 0;
        }
    }
    const std::int32_t n = rows * kChannels;
    const std::int32_t taken = CountInVectorLanes(scans, kChannels, rows, count, out, form);
    // taken is a whole number of scans, so the loop resumes at channel 0. Three channels, 20 rows
    // and SSE2: n is 60, the lanes take 48, and 12 counts remain.
    for (int k = 0; k < count; ++k) CountOneByOne<kChannels>(scans + k * n + taken, n - taken, out[k]);
}

}  // namespace

void CountColumns(const std::int16_t* scans, int channels, std::int32_t rows, int count, ColumnCounts* out,
                  CountingForm form) {
    switch (channels) {
        case 1: CountColumnsOf<1>(scans, rows, count, out, form); break;
        case 2: CountColumnsOf<2>(scans, rows, count, out, form); break;
        case 3: CountColumnsOf<3>(scans, rows, count, out, form); break;
        default: CountColumnsOf<4>(scans, rows, count, out, form); break;
    }
}

void CountColumn(const std::int16_t* scans, int channels, std::int32_t rows, ColumnCounts& out,
                 CountingForm form) {
    CountColumns(scans, channels, rows, 1, &out, form);
}
