// The SSE2 registers as the vector passes use them: eight 16-bit lanes and
// the operations on them. Every target has SSE2: x86-64 always, and the
// 32-bit build asks for it. Everything here has internal linkage, so that a
// file compiled for a wider instruction set cannot lend its code of these
// functions to one that is not.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace {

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
    static V Greater16(V a, V b) { return _mm_cmpgt_epi16(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V UnpackLow16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V UnpackHigh16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
    static V UnpackLow32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
    static V UnpackHigh32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
    static V MultiplyAdd16(V a, V b) { return _mm_madd_epi16(a, b); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V Add64(V a, V b) { return _mm_add_epi64(a, b); }
    // A register's halves folded into one SSE2 register: an SSE2 register
    // is one half.
    static V MinOfHalves(V v) { return v; }
    static V MaxOfHalves(V v) { return v; }
    static V Add32OfHalves(V v) { return v; }
    static V Add64OfHalves(V v) { return v; }
    static bool Any(V v) { return _mm_movemask_epi8(v) != 0; }
    // Two bits for each 16-bit lane, lane k's at bits 2k and 2k + 1.
    static std::uint32_t ByteMask(V v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }
};

}  // namespace
