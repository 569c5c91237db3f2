// The vector form of the search for a column's first sample beyond a band's
// edge (measure/crossings_along_columns.h), written once over an
// instruction set (lanes/): crossings_along_columns.cpp compiles it for
// SSE2 and crossings_along_columns_avx2.cpp for AVX2, chosen at run time
// where the processor has it. Everything here has internal linkage, so that
// each file keeps the code made for its own instruction set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace {

// The search tests 48 samples at a time, from the start of a scan: 48 is a
// multiple of every channel count, so lane k holds entry k % channels, and
// the edges of three registers of either width cover it.
constexpr int kBeyondSamples = 48;

// The first of the scans [from, to) of `channels` interleaved entries whose
// sample of entry j lies beyond `bound`, at or above it (above) or at or
// below it; to when none does. One sample at a time.
inline std::int32_t FirstBeyondOneByOne(const std::int16_t* scans, int channels, bool above, int j,
                                        std::int32_t from, std::int32_t to, std::int32_t bound) {
    for (std::int32_t scan = from; scan < to; ++scan) {
        const std::int32_t v = scans[static_cast<std::ptrdiff_t>(scan) * channels + j];
        if (above ? v >= bound : v <= bound) return scan;
    }
    return to;
}

// The same in vector registers, kBeyondSamples at a time, and the scans
// after the last whole step one by one. edges holds kBeyondSamples lanes, entry j's with bound - 1 (kAbove) or
// bound + 1 and the other entries' with a bound that no sample passes.
template <class Isa, int kChannels, bool kAbove>
std::int32_t FirstBeyondInLanes(const std::int16_t* scans, const std::int16_t* edges, int j, std::int32_t from,
                                std::int32_t to, std::int32_t bound) {
    using V = typename Isa::V;
    constexpr int kRegisters = kBeyondSamples / Isa::kLanes;
    constexpr std::int32_t kStepScans = kBeyondSamples / kChannels;
    V edge[kRegisters];
    for (int r = 0; r < kRegisters; ++r) edge[r] = Isa::Load(edges + Isa::kLanes * r);
    std::int32_t scan = from;
    for (; scan + kStepScans <= to; scan += kStepScans) {
        const std::int16_t* p = scans + static_cast<std::ptrdiff_t>(scan) * kChannels;
        V hits[kRegisters];
        V any = Isa::Zero();
        for (int r = 0; r < kRegisters; ++r) {
            const V x = Isa::Load(p + Isa::kLanes * r);
            hits[r] = kAbove ? Isa::Greater16(x, edge[r]) : Isa::Greater16(edge[r], x);
            any = Isa::Or(any, hits[r]);
        }
        if (!Isa::Any(any)) continue;
        for (int r = 0; r < kRegisters; ++r) {
            const std::uint32_t bits = Isa::ByteMask(hits[r]);
            if (bits != 0) return scan + (Isa::kLanes * r + __builtin_ctz(bits) / 2) / kChannels;
        }
    }
    return FirstBeyondOneByOne(scans, kChannels, kAbove, j, scan, to, bound);
}

template <class Isa, bool kAbove>
std::int32_t FirstBeyondInLanesOf(const std::int16_t* scans, int channels, const std::int16_t* edges, int j,
                                  std::int32_t from, std::int32_t to, std::int32_t bound) {
    switch (channels) {
        case 1: return FirstBeyondInLanes<Isa, 1, kAbove>(scans, edges, j, from, to, bound);
        case 2: return FirstBeyondInLanes<Isa, 2, kAbove>(scans, edges, j, from, to, bound);
        case 3: return FirstBeyondInLanes<Isa, 3, kAbove>(scans, edges, j, from, to, bound);
        default: return FirstBeyondInLanes<Isa, 4, kAbove>(scans, edges, j, from, to, bound);
    }
}

}  // namespace
