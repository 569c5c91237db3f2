// The crossing search's vector form for AVX2. The build compiles this file
// alone with AVX2 and defines OSVARO_AVX2_LANES for crossing_search.cpp,
// which calls it only on a processor that has AVX2. It uses nothing of the
// standard library, whose shared inline code must not come out in AVX2.
#if defined(__AVX2__)
#include <immintrin.h>

#include "measure/crossing_lanes.h"
#include "measure/crossing_search.h"

namespace {

struct Avx2 {
    using V = __m256i;
    static constexpr int kLanes = 16;
    static V Load(const std::int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(std::int16_t v) { return _mm256_set1_epi16(v); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Greater(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    static V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
    static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
    static bool Any(V v) { return !_mm256_testz_si256(v, v); }
    // Compare results are 0 or -1 in each lane, which the packing keeps. The
    // packing works within each half of a register: the quarters of a and
    // b's pack come out as a's low, b's low, a's high, b's high, and go back
    // into the lanes' order.
    static std::uint64_t Bits(V a, V b, V c) {
        const V ab = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8);
        const __m128i cc = _mm_packs_epi16(_mm256_castsi256_si128(c), _mm256_extracti128_si256(c, 1));
        const std::uint32_t first = static_cast<std::uint32_t>(_mm256_movemask_epi8(ab));
        const std::uint32_t last = static_cast<std::uint32_t>(_mm_movemask_epi8(cc));
        return first | static_cast<std::uint64_t>(last) << 32;
    }
};

}  // namespace

std::int32_t FollowCrossingsInAvx2Lanes(const std::int16_t* scans, int channelCount, std::int32_t n,
                                        std::int32_t firstScan, EntryCrossings* entries) {
    return FollowInLanesOf<Avx2>(channelCount, scans, n, firstScan, entries);
}
#endif
