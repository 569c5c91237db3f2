#include "columns/column_counts.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "columns/column_lanes.h"
#endif

namespace {

#if defined(__SSE2__)
struct Sse2 {
    using V = __m128i;
    static constexpr int kLanes = 8;
    static V Load(const std::int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    template <typename T>
    static void Store(T* p, V v) {
        _mm_store_si128(reinterpret_cast<V*>(p), v);
    }
    static V Zero() { return _mm_setzero_si128(); }
    static V Set16(std::int16_t v) { return _mm_set1_epi16(v); }
    static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
    static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
    static V UnpackLow16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V UnpackHigh16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
    static V UnpackLow32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
    static V UnpackHigh32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
    static V MultiplyAdd16(V a, V b) { return _mm_madd_epi16(a, b); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V Add64(V a, V b) { return _mm_add_epi64(a, b); }
    static V MinOfHalves(V v) { return v; }
    static V MaxOfHalves(V v) { return v; }
    static V Add32OfHalves(V v) { return v; }
    static V Add64OfHalves(V v) { return v; }
};
#endif

#if defined(OSVARO_AVX2_LANES)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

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
    for (int c = 0; c < kMaxInterleaved; ++c) {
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
