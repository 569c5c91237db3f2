// The AVX2 registers as the vector passes use them: sixteen 16-bit lanes,
// in halves of eight, and the operations on them (the unpacks and
// multiply-adds work within each half), with the folding of a register's
// halves into one SSE2 register. Only a file that the build compiles alone
// with AVX2 (NAME_avx2.cpp) includes this, and it runs only where
// HasAvx2() (lanes/cpu_features.h) holds. Such a file uses nothing of the
// standard library, whose shared inline code must not come out in AVX2;
// and everything here has internal linkage for the same reason.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {

struct Avx2 {
    using V = __m256i;
    static constexpr int kLanes = 16;
    static V Load(const std::int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    template <typename T>
    static void Store(T* p, V v) {
        _mm256_store_si256(reinterpret_cast<V*>(p), v);
    }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(std::int16_t v) { return _mm256_set1_epi16(v); }
    static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
    static V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
    static V Greater16(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static bool Any(V v) { return !_mm256_testz_si256(v, v); }
    // Two bits for each 16-bit lane, lane k's at bits 2k and 2k + 1.
    static std::uint32_t ByteMask(V v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
    static V UnpackLow16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V UnpackHigh16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
    static V UnpackLow32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
    static V UnpackHigh32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
    static V MultiplyAdd16(V a, V b) { return _mm256_madd_epi16(a, b); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Add64(V a, V b) { return _mm256_add_epi64(a, b); }
    static __m128i MinOfHalves(V v) { return _mm_min_epi16(Low(v), High(v)); }
    static __m128i MaxOfHalves(V v) { return _mm_max_epi16(Low(v), High(v)); }
    static __m128i Add32OfHalves(V v) { return _mm_add_epi32(Low(v), High(v)); }
    static __m128i Add64OfHalves(V v) { return _mm_add_epi64(Low(v), High(v)); }
    static __m128i Low(V v) { return _mm256_castsi256_si128(v); }
    static __m128i High(V v) { return _mm256_extracti128_si256(v, 1); }
};

}  // namespace
