#include "measure/crossing_search.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "measure/crossing_lanes.h"

namespace {

#if defined(__SSE2__)
struct Sse2 {
    using V = __m128i;
    static constexpr int kLanes = 8;
    static V Load(const std::int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static V Zero() { return _mm_setzero_si128(); }
    static V Set16(std::int16_t v) { return _mm_set1_epi16(v); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Greater(V a, V b) { return _mm_cmpgt_epi16(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
    static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
    static bool Any(V v) { return _mm_movemask_epi8(v) != 0; }
    // Compare results are 0 or -1 in each lane, which the packing keeps.
    static std::uint64_t Bits(V a, V b, V c) {
        const std::uint32_t first = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
        const std::uint32_t last = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(c, c))) & 0xFFu;
        return first | static_cast<std::uint64_t>(last) << 16;
    }
};
#endif

#if defined(OSVARO_AVX2_LANES)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void FollowSample(EntryCrossings& e, std::int16_t v, std::int32_t scan) {
    if (!e.banded) return;
    if (v >= e.upper) {
        if (e.side == BandSide::Below) NoteCrossing(e.rising, scan);
        e.side = BandSide::Above;
    } else if (v <= e.lower) {
        if (e.side == BandSide::Above) NoteCrossing(e.falling, scan);
        e.side = BandSide::Below;
    }
}

std::int32_t FollowInVectorLanes(const std::int16_t* scans, int channels, std::int32_t n, std::int32_t firstScan,
                                 EntryCrossings* entries, CrossingForm form) {
    if (form == CrossingForm::OneByOne) return 0;
#if defined(OSVARO_AVX2_LANES)
    if (form == CrossingForm::Widest && HasAvx2()) {
        return FollowCrossingsInAvx2Lanes(scans, channels, n, firstScan, entries);
    }
#endif
#if defined(__SSE2__)
    return FollowInLanesOf<Sse2>(channels, scans, n, firstScan, entries);
#else
    (void)scans, (void)channels, (void)n, (void)firstScan, (void)entries;
    return 0;
#endif
}

}  // namespace

void FollowCrossings(const std::int16_t* scans, std::int32_t from, std::int32_t to, int channelCount,
                     EntryCrossings* entries, CrossingForm form) {
    if (channelCount < 1 || channelCount > 4 || from >= to) return;
    const std::int16_t* first = scans + static_cast<std::ptrdiff_t>(from) * channelCount;
    const std::int32_t n = (to - from) * channelCount;
    std::int32_t i = FollowInVectorLanes(first, channelCount, n, from, entries, form);
    // The samples that the vector lanes leave, one at a time; they begin a scan.
    for (; i < n; ++i) FollowSample(entries[i % channelCount], first[i], from + i / channelCount);
}
