// The vector form of the crossing search (crossing_search.h), written once
// over an instruction set: crossing_search.cpp compiles it for SSE2 and
// crossing_search_avx2.cpp for AVX2, chosen at run time where the processor
// has it. Everything here has internal linkage, so that each file keeps the
// code made for its own instruction set; it uses nothing of the standard
// library, whose shared inline code must not come out in AVX2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "measure/crossing_search.h"

namespace {

void NoteCrossing(Crossings& crossings, std::int32_t scan) {
    if (crossings.count == 0) crossings.first = scan;
    crossings.last = scan;
    ++crossings.count;
}

// Isa gives a register type V of Isa::kLanes 16-bit lanes, their loads,
// compares, extremes and bitwise operations, Any (whether any bit is set)
// and Bits (the lanes of three compare results in a row as bits 0 to
// 3 kLanes - 1).
//
// A row is three registers of samples, 24 or 48, a multiple of every
// channel count: lane k of every row holds entry k % kChannels, and a row
// holds whole scans. Most rows only confirm the side that each entry is on,
// so each row is first compared, in the vector registers, against the
// bounds where its entries would cross: beyond the band on the side that
// each is not on. Only a row that passes them is marked against the whole
// band, and each entry that crosses in it is followed from crossing to
// crossing through its bits.
template <class Isa, int kChannels>
struct CrossingLanes {
    using V = typename Isa::V;
    static constexpr int kWidth = Isa::kLanes;
    static constexpr int kRow = 3 * kWidth;
    static constexpr std::int32_t kScansPerRow = kRow / kChannels;
    // One, two or four channels repeat within a register, so that its lanes
    // hold the same entries in each of the row's registers: the row's
    // lane-wise extremes over them tell whether it crosses.
    static constexpr bool kRepeatInRegister = kWidth % kChannels == 0;
    static constexpr std::int16_t kNeverAbove = 32767;   // no sample is greater
    static constexpr std::int16_t kNeverBelow = -32768;  // nor smaller

    EntryCrossings* entries;
    // Per lane, its entry's band: a sample x lies at or above it when
    // x > upper, at or below it when lower > x. Both stay in 16 bits, since
    // a band's lower edge lies below its upper one; lanes of an entry
    // without a band hold bounds that no sample passes.
    V upper[3];
    V lower[3];
    // The same bounds where each lane's entry would cross: its lanes of
    // seekUpper never pass while it is above the band, those of seekLower
    // while it is below.
    V seekUpper[3];
    V seekLower[3];
    // Per entry, what turns its lanes of seekUpper from upper to never and
    // back, and those of seekLower.
    V turnUpper[kChannels][3];
    V turnLower[kChannels][3];
    std::uint64_t entryBits[kChannels];  // the entry's lanes as bits
    // The lanes as bits whose entries would cross upwards (not above the
    // band), and downwards (not below it).
    std::uint64_t seekAbove = 0;
    std::uint64_t seekBelow = 0;

    // Which lanes of a row hold which entry, every bit set in those lanes.
    struct EntryLanes {
        std::int16_t of[kChannels][kRow];
        constexpr EntryLanes() : of{} {
            for (int k = 0; k < kRow; ++k) of[k % kChannels][k] = -1;
        }
    };
    static constexpr EntryLanes kEntryLanes{};

    explicit CrossingLanes(EntryCrossings* entries) : entries(entries) {
        for (int r = 0; r < 3; ++r) upper[r] = lower[r] = Isa::Zero();
        for (int j = 0; j < kChannels; ++j) {
            const EntryCrossings& e = entries[j];
            const std::int16_t up = e.banded ? static_cast<std::int16_t>(e.upper - 1) : kNeverAbove;
            const std::int16_t low = e.banded ? static_cast<std::int16_t>(e.lower + 1) : kNeverBelow;
            entryBits[j] = 0;
            for (int k = j; k < kRow; k += kChannels) entryBits[j] |= std::uint64_t{1} << k;
            for (int r = 0; r < 3; ++r) {
                const V lanes = Isa::Load(kEntryLanes.of[j] + kWidth * r);
                upper[r] = Isa::Or(upper[r], Isa::And(lanes, Isa::Set16(up)));
                lower[r] = Isa::Or(lower[r], Isa::And(lanes, Isa::Set16(low)));
                turnUpper[j][r] = Isa::And(lanes, Isa::Set16(static_cast<std::int16_t>(up ^ kNeverAbove)));
                turnLower[j][r] = Isa::And(lanes, Isa::Set16(static_cast<std::int16_t>(low ^ kNeverBelow)));
            }
        }
        for (int r = 0; r < 3; ++r) {
            seekUpper[r] = upper[r];
            seekLower[r] = lower[r];
        }
        for (int j = 0; j < kChannels; ++j) {
            seekAbove |= entryBits[j];
            seekBelow |= entryBits[j];
            Turn(j, BandSide::Unknown, entries[j].side);
        }
    }

    // Entry j's lanes of the crossing bounds, when it went from one side to another.
    void Turn(int j, BandSide from, BandSide to) {
        if ((from == BandSide::Above) != (to == BandSide::Above)) {
            for (int r = 0; r < 3; ++r) seekUpper[r] = Isa::Xor(seekUpper[r], turnUpper[j][r]);
            seekAbove ^= entryBits[j];
        }
        if ((from == BandSide::Below) != (to == BandSide::Below)) {
            for (int r = 0; r < 3; ++r) seekLower[r] = Isa::Xor(seekLower[r], turnLower[j][r]);
            seekBelow ^= entryBits[j];
        }
    }

    // The entries whose lanes hold a bit.
    static std::uint32_t EntriesOf(std::uint64_t bits) {
        // Shifts by multiples of the channel count keep each bit in its
        // entry's lanes; they fold 48 bits onto the first kChannels.
        for (int shift = kChannels == 3 ? 24 : 32; shift >= kChannels; shift /= 2) bits |= bits >> shift;
        return static_cast<std::uint32_t>(bits) & ((1u << kChannels) - 1);
    }

    // Entry j through its samples of a row, given as bits (lane k the
    // entry's sample of scan firstScan + k / kChannels) at or above the band
    // and at or below it.
    void FollowEntry(int j, std::uint64_t above, std::uint64_t below, std::int32_t firstScan) {
        EntryCrossings& e = entries[j];
        const BandSide from = e.side;
        BandSide side = from;
        if (side == BandSide::Unknown) {
            const std::uint64_t beyond = above | below;
            side = (above >> __builtin_ctzll(beyond)) & 1 ? BandSide::Above : BandSide::Below;
        }
        for (;;) {
            const bool isAbove = side == BandSide::Above;
            const std::uint64_t next = isAbove ? below : above;
            if (!next) break;
            const int k = __builtin_ctzll(next);
            NoteCrossing(isAbove ? e.falling : e.rising, firstScan + k / kChannels);
            side = isAbove ? BandSide::Below : BandSide::Above;
            const std::uint64_t after = ~((std::uint64_t{2} << k) - 1);
            above &= after;
            below &= after;
        }
        e.side = side;
        if (side != from) Turn(j, from, side);
    }

    // A row that passed the crossing bounds.
    void FollowRow(const V* x, std::int32_t firstScan) {
        const std::uint64_t above =
            Isa::Bits(Isa::Greater(x[0], upper[0]), Isa::Greater(x[1], upper[1]), Isa::Greater(x[2], upper[2]));
        const std::uint64_t below =
            Isa::Bits(Isa::Greater(lower[0], x[0]), Isa::Greater(lower[1], x[1]), Isa::Greater(lower[2], x[2]));
        std::uint32_t crossing = EntriesOf((above & seekAbove) | (below & seekBelow));
        while (crossing) {
            const int j = __builtin_ctz(crossing);
            crossing &= crossing - 1;
            FollowEntry(j, above & entryBits[j], below & entryBits[j], firstScan);
        }
    }

    // The whole rows of the first n samples, from the start of scan
    // firstScan; returns how many it took.
    std::int32_t FollowRows(const std::int16_t* samples, std::int32_t n, std::int32_t firstScan) {
        const std::int32_t rows = n / kRow;
        // The crossing bounds in locals, which stay in registers while
        // rows pass without a crossing.
        V up0 = seekUpper[0], up1 = seekUpper[1], up2 = seekUpper[2];
        V low0 = seekLower[0], low1 = seekLower[1], low2 = seekLower[2];
        for (std::int32_t row = 0; row < rows; ++row) {
            const std::int16_t* p = samples + static_cast<std::ptrdiff_t>(row) * kRow;
            const V x[3] = {Isa::Load(p), Isa::Load(p + kWidth), Isa::Load(p + 2 * kWidth)};
            V crossing;
            if constexpr (kRepeatInRegister) {
                const V most = Isa::Max16(x[0], Isa::Max16(x[1], x[2]));
                const V least = Isa::Min16(x[0], Isa::Min16(x[1], x[2]));
                crossing = Isa::Or(Isa::Greater(most, up0), Isa::Greater(low0, least));
            } else {
                crossing = Isa::Or(Isa::Or(Isa::Or(Isa::Greater(x[0], up0), Isa::Greater(low0, x[0])),
                                           Isa::Or(Isa::Greater(x[1], up1), Isa::Greater(low1, x[1]))),
                                   Isa::Or(Isa::Greater(x[2], up2), Isa::Greater(low2, x[2])));
            }
            if (!Isa::Any(crossing)) continue;
            FollowRow(x, firstScan + row * kScansPerRow);
            up0 = seekUpper[0], up1 = seekUpper[1], up2 = seekUpper[2];
            low0 = seekLower[0], low1 = seekLower[1], low2 = seekLower[2];
        }
        return rows * kRow;
    }
};

template <class Isa, int kChannels>
std::int32_t FollowInLanes(const std::int16_t* samples, std::int32_t n, std::int32_t firstScan,
                           EntryCrossings* entries) {
    static_assert(CrossingRowScans(kChannels) * kChannels % CrossingLanes<Isa, kChannels>::kRow == 0,
                  "a step of whole widest rows is whole rows of every form");
    CrossingLanes<Isa, kChannels> lanes(entries);
    return lanes.FollowRows(samples, n, firstScan);
}

// The same for any channel count from 1 to 4.
template <class Isa>
std::int32_t FollowInLanesOf(int channels, const std::int16_t* samples, std::int32_t n, std::int32_t firstScan,
                             EntryCrossings* entries) {
    switch (channels) {
        case 1: return FollowInLanes<Isa, 1>(samples, n, firstScan, entries);
        case 2: return FollowInLanes<Isa, 2>(samples, n, firstScan, entries);
        case 3: return FollowInLanes<Isa, 3>(samples, n, firstScan, entries);
        default: return FollowInLanes<Isa, 4>(samples, n, firstScan, entries);
    }
}

}  // namespace
