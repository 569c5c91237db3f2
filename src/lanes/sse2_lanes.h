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
    // The lanes of three compare results in a row as bits 0 to 23; the
    // packing keeps their 0 or -1.
    static std::uint32_t Bits(V a, V b, V c) {
        const std::uint32_t first = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
        const std::uint32_t last = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(c, c))) & 0xFFu;
        return first | last << 16;
    }
};

}  // namespace
