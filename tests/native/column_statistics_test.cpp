// The traces condense several columns at once; each column must come out
// bit for bit as it does alone, its samples summed one by one in their order
// (float sum, double sum of squares) and compared as Range::Include does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "identity_trace.h"
#include "traces/channel_trace.h"
#include "traces/sample_source.h"

namespace {

class SliceSource final : public SampleSource {
public:
    SliceSource(const std::vector<float>& samples, std::int32_t first) : samples(samples), first(first) {}
    float Get(std::int32_t row) const override { return samples.at(static_cast<std::size_t>(first + row)); }
    const std::vector<float>& samples;
    std::int32_t first;
};

using Trace = IdentityTrace<SliceSource>;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Samples whose float sums depend on their order: large and small values,
// and values that cancel.
std::vector<float> AwkwardSamples(std::size_t count) {
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float scale = (i % 3 == 0) ? 9.5f : (i % 3 == 1 ? 1e-4f : 0.3f);
        samples[i] = unit(random) * scale;
    }
    return samples;
}

struct Case {
    const char* name;
    std::int32_t columns;
    std::int32_t decimation;
    bool withNaN;  // a reader other than ChannelReader may yield one
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ColumnStatistics : public testing::TestWithParam<Case> {};

TEST_P(ColumnStatistics, EachColumnAsItComesAlone) {
    const Case c = GetParam();
    std::vector<float> samples = AwkwardSamples(static_cast<std::size_t>(c.columns * c.decimation));
    if (c.withNaN) samples[static_cast<std::size_t>(5 * c.decimation + c.decimation / 2)] = std::nanf("");

    Trace all(samples, 0);
    all.trace.Compute(c.columns, c.decimation);
    const std::int32_t last = 2 * c.columns - 1;
    for (std::int32_t s = 0; s < c.columns; ++s) {
        SCOPED_TRACE(testing::Message() << "column " << s);
        Trace alone(samples, s * c.decimation);
        alone.trace.Compute(1, c.decimation);
        EXPECT_EQ(static_cast<float>(s), all.trace.meanPoints[s].X);
        EXPECT_TRUE(SameBits(alone.trace.meanPoints[0].Y, all.trace.meanPoints[s].Y));
        if (c.decimation == 1) continue;
        EXPECT_TRUE(SameBits(alone.trace.envelopePoints[0].Y, all.trace.envelopePoints[s].Y));
        EXPECT_TRUE(SameBits(alone.trace.envelopePoints[1].Y, all.trace.envelopePoints[last - s].Y));
        EXPECT_TRUE(SameBits(alone.trace.bandPoints[0].Y, all.trace.bandPoints[s].Y));
        EXPECT_TRUE(SameBits(alone.trace.bandPoints[1].Y, all.trace.bandPoints[last - s].Y));
    }
}

// 2 MS/s: 64 scans a column; a column count that is not a multiple of four;
// one scan a column (20,000 Sa/s); a NaN in one column.
INSTANTIATE_TEST_SUITE_P(Plans, ColumnStatistics,
                         testing::Values(Case{"WorstCase", 1024, 64, false}, Case{"OddColumns", 37, 9, false},
                                         Case{"DecimationOne", 1792, 1, false}, Case{"NaN", 13, 4, true}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
