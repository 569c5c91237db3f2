// The integer statistics of display columns of raw counts, for several
// channels interleaved in one block at once.
#pragma once

#include <cstdint>

// The most channels that one block interleaves.
constexpr int kMaxInterleaved = 4;

// One column of up to kMaxInterleaved channels, channel c in element c: the
// smallest and largest count, and the sums of the counts and of their
// squares, all exact. Elements beyond the channel count hold nothing of use.
struct ColumnCounts {
    alignas(16) std::int32_t lo[kMaxInterleaved];
    alignas(16) std::int32_t hi[kMaxInterleaved];
    alignas(16) std::int32_t sum[kMaxInterleaved];
    alignas(16) std::int64_t sumSq[kMaxInterleaved];
};

// Columns that a pass has just counted: count columns of rows scans each,
// of `channels` interleaved channels from `first`, from scan from on, and
// their counts.
struct CountedColumns {
    const std::int16_t* first;
    int channels;
    std::int32_t from;
    std::int32_t rows;
    int count;
    const ColumnCounts* counts;
};

// Reads the counts once more close behind a column pass, while the caches
// still hold them: told of the columns every few columns, in turn, as the
// pass counts them.
class CountsFollower {
public:
    virtual void Counted(const CountedColumns& columns) = 0;

protected:
    ~CountsFollower() = default;
};

// How a column pass reads the counts: in the widest vector registers that
// the processor has, as the processing does, or in a narrower form, so that
// tests can check each form on any processor.
enum class CountingForm { Widest, Sse2, OneByOne };

// The rows [0, rows) of `channels` interleaved channels, 1 to
// kMaxInterleaved, starting at scans: row r of channel c is
// scans[r * channels + c]. rows is at least 1 and at most 65,536.
void CountColumn(const std::int16_t* scans, int channels, std::int32_t rows, ColumnCounts& out,
                 CountingForm form = CountingForm::Widest);

// The vector form for AVX2 (column_counts_avx2.cpp), where the build has it,
// for processors that have AVX2: takes the first n counts, from the start of
// a scan, in whole scans, into out, which holds nothing yet; returns how
// many it took (none leaves out as it was).
std::int32_t CountInAvx2Lanes(const std::int16_t* scans, int channels, std::int32_t n, ColumnCounts& out);
