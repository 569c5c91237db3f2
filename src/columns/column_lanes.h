// The vector form of the column pass (column_counts.h), written once over an
// instruction set (lanes/): column_counts.cpp compiles it for SSE2, which
// every x86-64 processor has, and column_counts_avx2.cpp for AVX2, chosen at
// run time where the processor has it. Everything here has internal
// linkage, so that each file keeps the code made for its own instruction
// set.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "columns/column_counts.h"

namespace {

// Isa gives a register type V of Isa::kLanes 16-bit lanes, in halves of
// eight, the operations below (the unpacks and multiply-adds work within
// each half, as SSE2's and AVX2's do), and the folding of a register's
// halves into one SSE2 register.
//
// Lane k of a register holds channel k % channels when the channel count
// divides 8; three channels take groups of three registers, whose lane k of
// register r holds channel (kLanes r + k) % 3. The registers of two groups
// in a row are interleaved pairwise before the multiply-adds, so that each
// pair added holds one channel twice: a pair's sum of squares, at most
// 2 x 32768^2 = 2^31, fits an unsigned 32-bit lane, and is widened to 64
// bits before it is accumulated.
//
// Where the channels repeat within a register (one, two or four), element e
// of the low and of the high unpack's results holds the same channel, so
// both go to the low one's accumulators, and the high one's stay zero: few
// enough accumulators for the loop to keep them all in registers.
template <class Isa, int kChannels>
struct Lanes {
    using V = typename Isa::V;
    static constexpr int kGroup = kChannels == 3 ? 3 : 1;
    static constexpr bool kRepeating = kChannels != 3;
    static constexpr int kWidth = Isa::kLanes;

    V lo[kGroup];
    V hi[kGroup];
    V sumLow[kGroup];   // 32-bit sums of the low unpack's pairs
    V sumHigh[kGroup];  // of the high unpack's
    V sq[kGroup][4];    // 64-bit sums of squares: low-low, low-high, high-low, high-high

    Lanes() {
        for (int r = 0; r < kGroup; ++r) {
            lo[r] = Isa::Set16(32767);
            hi[r] = Isa::Set16(-32768);
            sumLow[r] = sumHigh[r] = Isa::Zero();
            for (V& s : sq[r]) s = Isa::Zero();
        }
    }

    void AddPair(V a, V b, int r) {
        lo[r] = Isa::Min16(lo[r], Isa::Min16(a, b));
        hi[r] = Isa::Max16(hi[r], Isa::Max16(a, b));
        const V ones = Isa::Set16(1);
        const V zero = Isa::Zero();
        const V low = Isa::UnpackLow16(a, b);
        const V high = Isa::UnpackHigh16(a, b);
        const V squaresLow = Isa::MultiplyAdd16(low, low);
        const V squaresHigh = Isa::MultiplyAdd16(high, high);
        if constexpr (kRepeating) {
            sumLow[r] = Isa::Add32(sumLow[r],
                                   Isa::Add32(Isa::MultiplyAdd16(low, ones), Isa::MultiplyAdd16(high, ones)));
            sq[r][0] = Isa::Add64(sq[r][0], Isa::Add64(Isa::UnpackLow32(squaresLow, zero),
                                                       Isa::UnpackLow32(squaresHigh, zero)));
            sq[r][1] = Isa::Add64(sq[r][1], Isa::Add64(Isa::UnpackHigh32(squaresLow, zero),
                                                       Isa::UnpackHigh32(squaresHigh, zero)));
        } else {
            sumLow[r] = Isa::Add32(sumLow[r], Isa::MultiplyAdd16(low, ones));
            sumHigh[r] = Isa::Add32(sumHigh[r], Isa::MultiplyAdd16(high, ones));
            sq[r][0] = Isa::Add64(sq[r][0], Isa::UnpackLow32(squaresLow, zero));
            sq[r][1] = Isa::Add64(sq[r][1], Isa::UnpackHigh32(squaresLow, zero));
            sq[r][2] = Isa::Add64(sq[r][2], Isa::UnpackLow32(squaresHigh, zero));
            sq[r][3] = Isa::Add64(sq[r][3], Isa::UnpackHigh32(squaresHigh, zero));
        }
    }

    // Into out, which holds nothing yet.
    void Into(ColumnCounts& out) const {
        if constexpr (!kRepeating) {
            IntoLaneByLane(out);
        } else {
            IntoFolded(out);
        }
    }

    // One, two or four channels: lane k holds channel k % channels, in both
    // halves, so the lanes fold onto the channels in SSE2 registers.
    void IntoFolded(ColumnCounts& out) const {
        // The 16-bit lanes: the channels repeat every 4 lanes (64 bits).
        __m128i least = Isa::MinOfHalves(lo[0]);
        __m128i most = Isa::MaxOfHalves(hi[0]);
        least = _mm_min_epi16(least, _mm_shuffle_epi32(least, _MM_SHUFFLE(1, 0, 3, 2)));
        most = _mm_max_epi16(most, _mm_shuffle_epi32(most, _MM_SHUFFLE(1, 0, 3, 2)));
        // The high unpack's accumulators stay zero here (AddPair). 32-bit
        // sums: element e holds lane e + 4h, channel e % channels.
        __m128i sums = Isa::Add32OfHalves(sumLow[0]);
        // 64-bit sums of squares: quarter q holds lanes 2q and 2q + 1.
        __m128i squaresEven = Isa::Add64OfHalves(sq[0][0]);
        const __m128i squaresOdd = Isa::Add64OfHalves(sq[0][1]);
        if constexpr (kChannels <= 2) {
            least = _mm_min_epi16(least, _mm_shuffle_epi32(least, _MM_SHUFFLE(2, 3, 0, 1)));
            most = _mm_max_epi16(most, _mm_shuffle_epi32(most, _MM_SHUFFLE(2, 3, 0, 1)));
            sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2)));
            squaresEven = _mm_add_epi64(squaresEven, squaresOdd);
        }
        if constexpr (kChannels == 1) {
            least = _mm_min_epi16(least, _mm_shufflelo_epi16(least, _MM_SHUFFLE(2, 3, 0, 1)));
            most = _mm_max_epi16(most, _mm_shufflelo_epi16(most, _MM_SHUFFLE(2, 3, 0, 1)));
            sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(2, 3, 0, 1)));
            squaresEven = _mm_add_epi64(squaresEven, _mm_unpackhi_epi64(squaresEven, squaresEven));
        }
        // Sign-extended to 32 bits.
        _mm_store_si128(reinterpret_cast<__m128i*>(out.lo), _mm_srai_epi32(_mm_unpacklo_epi16(least, least), 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(out.hi), _mm_srai_epi32(_mm_unpacklo_epi16(most, most), 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(out.sum), sums);
        _mm_store_si128(reinterpret_cast<__m128i*>(out.sumSq), squaresEven);
        _mm_store_si128(reinterpret_cast<__m128i*>(out.sumSq + 2), squaresOdd);
    }

    // The 16-bit lane that 32-bit element e of a sum comes from, and that
    // 64-bit element e of sq[][quarter] comes from.
    static constexpr int SumLane(int e, bool high) { return 8 * (e / 4) + (high ? 4 : 0) + e % 4; }
    static constexpr int SquareLane(int e, int quarter) { return 8 * (e / 2) + 2 * quarter + e % 2; }
    static constexpr int ChannelOf(int r, int lane) { return (kWidth * r + lane) % kChannels; }

    // Three channels, whose lanes do not repeat within a register.
    void IntoLaneByLane(ColumnCounts& out) const {
        for (int r = 0; r < kGroup; ++r) {
            alignas(32) std::int16_t los[kWidth], his[kWidth];
            alignas(32) std::int32_t sumsLow[kWidth / 2], sumsHigh[kWidth / 2];
            alignas(32) std::int64_t squares[4][kWidth / 4];
            Isa::Store(los, lo[r]);
            Isa::Store(his, hi[r]);
            Isa::Store(sumsLow, sumLow[r]);
            Isa::Store(sumsHigh, sumHigh[r]);
            for (int q = 0; q < 4; ++q) Isa::Store(squares[q], sq[r][q]);
            for (int k = 0; k < kWidth; ++k) {
                const int c = ChannelOf(r, k);
                out.lo[c] = los[k] < out.lo[c] ? los[k] : out.lo[c];
                out.hi[c] = his[k] > out.hi[c] ? his[k] : out.hi[c];
            }
            for (int e = 0; e < kWidth / 2; ++e) {
                out.sum[ChannelOf(r, SumLane(e, false))] += sumsLow[e];
                out.sum[ChannelOf(r, SumLane(e, true))] += sumsHigh[e];
            }
            for (int q = 0; q < 4; ++q)
                for (int e = 0; e < kWidth / 4; ++e) out.sumSq[ChannelOf(r, SquareLane(e, q))] += squares[q][e];
        }
    }
};

// The first n counts of a column, from the start of a scan, in pairs of
// groups, into out, which holds nothing yet; returns how many it took, a
// whole number of scans.
template <class Isa, int kChannels>
std::int32_t CountInLanes(const std::int16_t* counts, std::int32_t n, ColumnCounts& out) {
    using ChannelLanes = Lanes<Isa, kChannels>;
    constexpr int kGroup = ChannelLanes::kGroup;
    constexpr int kWidth = ChannelLanes::kWidth;
    constexpr std::int32_t kPair = 2 * kWidth * kGroup;
    ChannelLanes lanes;
    std::int32_t i = 0;
    for (; i + kPair <= n; i += kPair) {
        for (int r = 0; r < kGroup; ++r) {
            lanes.AddPair(Isa::Load(counts + i + kWidth * r), Isa::Load(counts + i + kWidth * (kGroup + r)), r);
        }
    }
    if (i > 0) lanes.Into(out);
    return i;
}

// The same for count columns of rows scans each, one after the other from
// scans, into out[0 .. count - 1]; every column leaves the same number of
// counts, which it returns. One call for a block of columns, so that the
// choice of a form and of the channel count is made once for them all.
template <class Isa, int kChannels>
std::int32_t CountColumnsInLanes(const std::int16_t* scans, std::int32_t rows, int count, ColumnCounts* out) {
    const std::int32_t n = rows * kChannels;
    std::int32_t taken = 0;
    for (int c = 0; c < count; ++c) taken = CountInLanes<Isa, kChannels>(scans + c * n, n, out[c]);
    return taken;
}

// For any channel count from 1 to kMaxChannels.
template <class Isa>
std::int32_t CountColumnsInLanesOf(int channels, const std::int16_t* scans, std::int32_t rows, int count,
                                   ColumnCounts* out) {
    switch (channels) {
        case 1: return CountColumnsInLanes<Isa, 1>(scans, rows, count, out);
        case 2: return CountColumnsInLanes<Isa, 2>(scans, rows, count, out);
        case 3: return CountColumnsInLanes<Isa, 3>(scans, rows, count, out);
        default: return CountColumnsInLanes<Isa, 4>(scans, rows, count, out);
    }
}

}  // namespace
