// The integer statistics of display columns of raw counts, for several
// channels interleaved in one block at once.
#pragma once

#include <cstddef>
#include <cstdint>

// The most channels that one block interleaves: the module's four.
constexpr int kMaxChannels = 4;

// One column of up to kMaxChannels channels, channel c in element c: the
// smallest and largest count, and the sums of the counts and of their
// squares, all exact. Elements beyond the channel count hold nothing of use.
struct ColumnCounts {
    alignas(16) std::int32_t lo[kMaxChannels];
    alignas(16) std::int32_t hi[kMaxChannels];
    alignas(16) std::int32_t sum[kMaxChannels];
    alignas(16) std::int64_t sumSq[kMaxChannels];
};

// How a column pass reads the counts: in the widest vector registers that
// the processor has, as the processing does, or in a narrower form, so that
// tests can check each form on any processor.
enum class CountingForm { Widest, Sse2, OneByOne };

// The rows [0, rows) of `channels` interleaved channels, 1 to
// kMaxChannels, starting at scans: row r of channel c is
// scans[r * channels + c]. rows is at least 1 and at most 65,536.
void CountColumn(const std::int16_t* scans, int channels, std::int32_t rows, ColumnCounts& out,
                 CountingForm form = CountingForm::Widest);

// The same for count columns of rows scans each, one after the other from
// scans, into out[0 .. count - 1].
void CountColumns(const std::int16_t* scans, int channels, std::int32_t rows, int count, ColumnCounts* out,
                  CountingForm form = CountingForm::Widest);

// The vector form for AVX2 (column_counts_avx2.cpp), where the build has it,
// for processors that have AVX2: takes the first counts of each of count
// columns of rows scans each, one after the other from scans, in whole
// scans, into out[c], which holds nothing yet; returns how many it took of
// each column (none leaves out as it was).
std::int32_t CountColumnsInAvx2Lanes(const std::int16_t* scans, int channels, std::int32_t rows, int count,
                                    ColumnCounts* out);

// Columns that a pass has just counted: count columns of rows scans each,
// of `channels` interleaved channels from `first`, from column firstColumn
// (scan from) on, and their counts.
struct CountedColumns {
    const std::int16_t* first;
    int channels;
    std::int32_t firstColumn;
    std::int32_t from;
    std::int32_t rows;
    int count;
    const ColumnCounts* counts;
};

// The columns that a pass counts before it hands them on. At 2 MS/s they
// are 16 KiB of counts, which the caches still hold when the traces and the
// measurements read the columns' counts, and the measurements some of their
// samples, right after.
constexpr int kColumnsPerBlock = 32;

// Columns [0, columns) of rows scans each of `channels` interleaved
// channels from first, counted a block of at most kColumnsPerBlock at a
// time; each block goes to each(const CountedColumns&) before the next is
// counted.
template <class Each>
void CountColumnsInBlocks(const std::int16_t* first, int channels, std::int32_t rows, std::int32_t columns,
                          Each&& each) {
    const std::ptrdiff_t columnCounts = static_cast<std::ptrdiff_t>(rows) * channels;
    ColumnCounts counts[kColumnsPerBlock];
    for (std::int32_t s = 0; s < columns; s += kColumnsPerBlock) {
        const int count = columns - s < kColumnsPerBlock ? static_cast<int>(columns - s) : kColumnsPerBlock;
        CountColumns(first + s * columnCounts, channels, rows, count, counts);
        each(CountedColumns{first, channels, s, s * rows, rows, count, counts});
    }
}
