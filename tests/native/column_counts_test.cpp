// The processing's columns, which sum raw counts as integers, against the
// statistics in floats (a float sum and a double sum of squares, in sample
// order), written out here one sample at a time: bit for bit, at every plan, on both ranges, and on the samples that
// push the sums furthest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "acquisition_fixture.h"
#include "traces/channel_trace.h"
#include "columns/column_counts.h"
#include "test_signals.h"

namespace {

enum class Pattern { Random, AllLowest, AllHighest, AlternatingExtremes };
const char* NameOf(Pattern p) {
    switch (p) {
        case Pattern::Random: return "random";
        case Pattern::AllLowest: return "all -32768";
        case Pattern::AllHighest: return "all 32767";
        case Pattern::AlternatingExtremes: return "alternating -32768 and 32767";
    }
    return "";
}

std::int16_t CountAt(Pattern p, std::int32_t i, Xorshift32& random) {
    switch (p) {
        case Pattern::Random: return random.Count();
        case Pattern::AllLowest: return -32768;
        case Pattern::AllHighest: return 32767;
        case Pattern::AlternatingExtremes: return i % 2 ? std::int16_t{32767} : std::int16_t{-32768};
    }
    return 0;
}

// One column of one channel by the float rule: each sample read as
// count times volts per count in float; a float sum, a double sum of
// squares and the extremes, sample by sample in order; the mean as the sum
// over the decimation; the band the standard deviation about the mean,
// inside the envelope. Then the points through the axes.
struct Column {
    float x, mean, hi, lo, upper, lower;
};

Column Described(const SampleBlock& block, int channel, std::int32_t s, const Axis& xAxis, const Axis& yAxis) {
    const std::int32_t d = block.decimation;
    float sum = 0.0f;
    double sumSq = 0.0;
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    for (std::int32_t j = 0; j < d; ++j) {
        const std::int16_t count = block.Shown()[(s * d + j) * block.channelCount + channel];
        const float v = static_cast<float>(count * block.voltsPerCount[channel]);
        if (v < lo) lo = v;
        if (v > hi) hi = v;
        sum += v;
        sumSq += static_cast<double>(v) * static_cast<double>(v);
    }
    const float mean = sum / static_cast<float>(d);
    const double variance = sumSq / d - static_cast<double>(mean) * static_cast<double>(mean);
    const float spread = variance > 0.0 ? static_cast<float>(std::sqrt(variance)) : 0.0f;
    const float upper = std::min(static_cast<float>(mean + spread), hi);
    const float lower = std::max(static_cast<float>(mean - spread), lo);
    const auto y = [&yAxis](float v) { return static_cast<float>(yAxis.Map(v)); };
    return Column{static_cast<float>(xAxis.Map(static_cast<float>(s))), y(mean), y(hi), y(lo), y(upper), y(lower)};
}

bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Record : Acquisition {
    Record() : Acquisition(PixelRect{44, 8, 603, 260}) {}
};

// Every plan from 256 to 65,536 scans, on both ranges, with each pattern;
// the channel count goes round 4, 3, 2, 1 from plan to plan, so that every
// interleaving meets many decimations. The traces are computed as a half
// buffer computes them: through the readers that the start makes.
TEST(IntegerColumns, EveryPlanBothRangesBitForBitAsDescribed) {
    const std::uint32_t masks[] = {0b1111, 0b0111, 0b1010, 0b0100};
    Xorshift32 random{20240612};
    std::int64_t columnsChecked = 0;
    int mismatches = 0;
    for (std::int32_t scans = 256; scans <= 65536; scans += 256) {
        for (const std::uint16_t rangeCode : {kRangeBipolar10V, kRangeBipolar2V}) {
            Record r;
            AppState& st = *r.state;
            ASSERT_TRUE(r.Prepare(masks[(scans / 256) % 4], scans * 10.0, rangeCode));
            SampleBlock& b = st.block;
            ASSERT_EQ(scans, b.scansPerHalf);
            ASSERT_TRUE(ComputesInIntegers(st.traces, b.channelCount, b.decimation));
            for (const Pattern pattern :
                 {Pattern::Random, Pattern::AllLowest, Pattern::AllHighest, Pattern::AlternatingExtremes}) {
                for (std::int32_t i = 0; i < scans * b.channelCount; ++i) b.data[i] = CountAt(pattern, i, random);
                // The picture's steps alone, and with the measurements beside
                // the traces in each block of columns, each into new arrays.
                for (const auto steps : {ProcessPicture, ProcessHalfBuffer}) {
                    for (int c = 0; c < b.channelCount; ++c) st.traces[c].FreePoints();
                    steps(st);

                    for (int c = 0; c < b.channelCount; ++c) {
                        const ChannelTrace& t = st.traces[c];
                        ASSERT_EQ(static_cast<std::size_t>(b.columns), t.meanPoints.size());
                        for (std::int32_t s = 0; s < b.columns; ++s) {
                            const Column want = Described(b, c, s, st.xAxis, st.yAxis);
                            bool same = Same(want.x, t.meanPoints[s].X) && Same(want.mean, t.meanPoints[s].Y);
                            if (b.decimation > 1) {
                                const std::int32_t k = 2 * b.columns - 1 - s;
                                same = same && Same(want.hi, t.envelopePoints[s].Y) &&
                                       Same(want.lo, t.envelopePoints[k].Y) &&
                                       Same(want.upper, t.bandPoints[s].Y) && Same(want.lower, t.bandPoints[k].Y);
                            }
                            ++columnsChecked;
                            if (!same && ++mismatches <= 5) {
                                ADD_FAILURE() << scans << " scans, range code " << rangeCode << ", "
                                              << NameOf(pattern) << (steps == ProcessPicture ? ", picture" : "")
                                              << ", list entry " << c << ", column " << s;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(0, mismatches);
    RecordProperty("columns_checked", static_cast<int>(columnsChecked));
}

// Any other scale: the integers where they are exact at 2 MS/s (64 scans a
// column), the floats where products or sums could round; the described
// values either way.
TEST(IntegerColumns, OtherScalesTakeTheIntegersOnlyWhereExact) {
    const struct {
        float voltsPerCount;
        bool integers;
    } scales[] = {{7.0f / 32768.0f, true}, {13.0f / 32768.0f, false}, {0.3f, false}, {1.0f / 3.0f, false},
                  {1e-30f, false}};
    for (const auto& scale : scales) {
        const float voltsPerCount = scale.voltsPerCount;
        SCOPED_TRACE(voltsPerCount);
        Record r;
        AppState& st = *r.state;
        ASSERT_TRUE(r.Prepare(0b1111, 2e6));
        SampleBlock& b = st.block;
        Xorshift32 random{99};
        for (std::int32_t i = 0; i < b.scansPerHalf * b.channelCount; ++i) {
            b.data[i] = CountAt(Pattern::Random, i, random);
        }
        for (float& v : b.voltsPerCount) v = voltsPerCount;
        ASSERT_EQ(scale.integers, ComputesInIntegers(st.traces, b.channelCount, b.decimation));
        ProcessPicture(st);
        int mismatches = 0;
        for (int c = 0; c < b.channelCount; ++c) {
            const ChannelTrace& t = st.traces[c];
            for (std::int32_t s = 0; s < b.columns; ++s) {
                const Column want = Described(b, c, s, st.xAxis, st.yAxis);
                const std::int32_t k = 2 * b.columns - 1 - s;
                if (!Same(want.mean, t.meanPoints[s].Y) || !Same(want.hi, t.envelopePoints[s].Y) ||
                    !Same(want.lo, t.envelopePoints[k].Y) || !Same(want.upper, t.bandPoints[s].Y) ||
                    !Same(want.lower, t.bandPoints[k].Y))
                    ++mismatches;
            }
        }
        EXPECT_EQ(0, mismatches);
    }
}

// The column pass itself, in each of its forms, for every channel count and
// column length up to beyond two pairs of the widest registers, against the
// sums taken one count at a time.
TEST(IntegerColumns, EveryFormInterleavingAndLength) {
    std::mt19937 random(7);
    std::vector<std::int16_t> counts(4 * 200);
    for (const CountingForm form : {CountingForm::Widest, CountingForm::Sse2, CountingForm::OneByOne}) {
        for (int channels = 1; channels <= kMaxChannels; ++channels) {
            for (std::int32_t rows = 1; rows <= 200; ++rows) {
                // Random counts, and every seventh length all -32768, whose
                // pairs of squares reach 2^31.
                for (auto& v : counts) v = rows % 7 ? static_cast<std::int16_t>(random() >> 16) : std::int16_t{-32768};
                if (rows % 3 == 0) counts[0] = -32768;
                if (rows % 5 == 0) counts[counts.size() / 2] = 32767;
                ColumnCounts got;
                CountColumn(counts.data(), channels, rows, got, form);
                // A block of two columns in one call: the second from where the first ends.
                if (2 * rows * channels <= static_cast<std::int32_t>(counts.size())) {
                    ColumnCounts block[2];
                    ColumnCounts second;
                    CountColumns(counts.data(), channels, rows, 2, block, form);
                    CountColumn(counts.data() + rows * channels, channels, rows, second, form);
                    for (int c = 0; c < channels; ++c) {
                        const std::pair<const ColumnCounts*, const ColumnCounts*> pairs[] = {{&got, &block[0]},
                                                                                            {&second, &block[1]}};
                        for (const auto& [alone, inBlock] : pairs) {
                            ASSERT_EQ(alone->lo[c], inBlock->lo[c]);
                            ASSERT_EQ(alone->hi[c], inBlock->hi[c]);
                            ASSERT_EQ(alone->sum[c], inBlock->sum[c]);
                            ASSERT_EQ(alone->sumSq[c], inBlock->sumSq[c]);
                        }
                    }
                }
                for (int c = 0; c < channels; ++c) {
                    SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(form) << ", " << channels
                                                    << " channels, " << rows << " rows, channel " << c);
                    std::int32_t lo = 32767, hi = -32768, sum = 0;
                    std::int64_t sumSq = 0;
                    for (std::int32_t r = 0; r < rows; ++r) {
                        const std::int32_t v = counts[r * channels + c];
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                        sum += v;
                        sumSq += std::int64_t{v} * v;
                    }
                    ASSERT_EQ(lo, got.lo[c]);
                    ASSERT_EQ(hi, got.hi[c]);
                    ASSERT_EQ(sum, got.sum[c]);
                    ASSERT_EQ(sumSq, got.sumSq[c]);
                }
            }
        }
    }
}

}  // namespace
