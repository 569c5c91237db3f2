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
            out.sum[c] += v;
            out.sumSq[c] += static_cast<std::int64_t>(v) * v;
        }
    }
}

std::int32_t CountInVectorLanes(const std::int16_t* scans, int channels, std::int32_t n, ColumnCounts& out,
                                CountingForm form) {
    if (form == CountingForm::OneByOne) return 0;
#if defined(OSVARO_AVX2_LANES)
    if (form == CountingForm::Widest && HasAvx2()) return CountInAvx2Lanes(scans, channels, n, out);
#endif
#if defined(__SSE2__)
    return CountInLanesOf<Sse2>(channels, scans, n, out);
#else
    (void)scans, (void)channels, (void)n, (void)out;
    return 0;
#endif
}

template <int kChannels>
void CountColumnOf(const std::int16_t* scans, std::int32_t rows, ColumnCounts& out, CountingForm form) {
    for (int c = 0; c < kMaxChannels; ++c) {
        out.lo[c] = 32767;
        out.hi[c] = -32768;
        out.sum[c] = 0;
        out.sumSq[c] = 0;
    }
    const std::int32_t n = rows * kChannels;
    const std::int32_t taken = CountInVectorLanes(scans, kChannels, n, out, form);
    CountOneByOne<kChannels>(scans + taken, n - taken, out);
}

}  // namespace

void CountColumn(const std::int16_t* scans, int channels, std::int32_t rows, ColumnCounts& out,
                 CountingForm form) {
    switch (channels) {
        case 1: CountColumnOf<1>(scans, rows, out, form); break;
        case 2: CountColumnOf<2>(scans, rows, out, form); break;
        case 3: CountColumnOf<3>(scans, rows, out, form); break;
        default: CountColumnOf<4>(scans, rows, out, form); break;
    }
}
