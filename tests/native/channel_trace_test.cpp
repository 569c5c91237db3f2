// Column statistics of a channel trace and their point arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "device/device_library.h"
#include "acquisition/plan.h"
#include "acquisition/channel_reader.h"
#include "identity_trace.h"
#include "traces/channel_trace.h"

namespace {

// A sample source over a plain vector, one value per row, in place of a sample block.
class VectorSource final : public SampleSource {
public:
    explicit VectorSource(std::vector<float> samples) : samples(std::move(samples)) {}
    // The checked at() throws for a row outside the vector, so a Compute that reads too far fails
    // the test instead of using stray memory.
    float Get(std::int32_t row) const override { return samples.at(static_cast<std::size_t>(row)); }
    std::vector<float> samples;
};

// The tests read points as plain data: X is the column index and Y the sample value, with no axis
// scaling to undo.
struct TraceFixture : IdentityTrace<VectorSource> {
    explicit TraceFixture(std::vector<float> samples) : IdentityTrace(std::move(samples)) {}
};

TEST(ChannelTraceTest, DecimationOneDrawsTheSamplesThemselves) {
    TraceFixture f({0.5f, -1.25f, 3.0f});
    f.trace.Compute(3, 1);
    ASSERT_EQ(3u, f.trace.meanPoints.size());
    // With one sample per column there is no spread to show, so both polygons stay empty and only
    // the mean line has points.
    EXPECT_TRUE(f.trace.envelopePoints.empty());
    EXPECT_TRUE(f.trace.bandPoints.empty());
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(static_cast<float>(s), f.trace.meanPoints[s].X);
        EXPECT_EQ(f.source.samples[s], f.trace.meanPoints[s].Y);
    }
}

// Each case is a single column, so every polygon has two points: index 0 on the upper edge, index
// 1 on the lower. For {0, 0, 0, 4} the mean is 1 and the variance 16 / 4 - 1 = 3, so the band
// would run from -0.73 to 2.73; its lower edge is held at the minimum, 0.
TEST(ChannelTraceTest, BandIsTheStandardDeviationInsideTheEnvelope) {
    struct Case {
        const char* desc;
        std::vector<float> column;
        float mean, min, max, bandLow, bandHigh;
    } cases[] = {
        {"one spike: mean 1, spread sqrt 3, lower edge clamped",
         {0, 0, 0, 4}, 1, 0, 4, 0, 1 + std::sqrt(3.0f)},
        {"two samples: the band spans them", {0.1f, 0.3f}, 0.2f, 0.1f, 0.3f, 0.1f, 0.3f},
        {"all equal: everything on the mean", {0.1f, 0.1f, 0.1f}, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
        {"symmetric square: band = envelope", {-2, 2, -2, 2}, 0, -2, 2, -2, 2},
        {"large signal stays on the screen", {-9, 9}, 0, -9, 9, -9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        TraceFixture f(c.column);
        const auto decimation = static_cast<std::int32_t>(c.column.size());
        f.trace.Compute(1, decimation);
        const ChannelTrace& t = f.trace;
        EXPECT_FLOAT_EQ(c.mean, t.meanPoints[0].Y);
        // The extremes are samples passed through unchanged, so they must match exactly; the mean
        // and the band are calculated and may differ by rounding.
        EXPECT_EQ(c.max, t.envelopePoints[0].Y);
        EXPECT_EQ(c.min, t.envelopePoints[1].Y);
        EXPECT_FLOAT_EQ(c.bandHigh, t.bandPoints[0].Y);
        EXPECT_FLOAT_EQ(c.bandLow, t.bandPoints[1].Y);
        // Compared without tolerance: rounding in the square root must not push the band past the
        // envelope, not even by the last bit, as it could where all samples are equal.
        EXPECT_LE(t.bandPoints[0].Y, c.max);
        EXPECT_GE(t.bandPoints[1].Y, c.min);
    }
}

TEST(ChannelTraceTest, PolygonsRunRightAlongOneEdgeAndBackAlongTheOther) {
    // Five columns of two samples each, distinct per column; the sample
    // after the last full column is not shown.
    TraceFixture f({1, 3, -4, 0, 7, 5, 2, 2, -1, -9, 99});
    constexpr int kColumns = 5;
    f.trace.Compute(kColumns, 2);
    const ChannelTrace& t = f.trace;
    ASSERT_EQ(2u * kColumns, t.envelopePoints.size());
    ASSERT_EQ(2u * kColumns, t.bandPoints.size());
    const float hi[] = {3, 0, 7, 2, -1};
    const float lo[] = {1, -4, 5, 2, -9};
    for (int s = 0; s < kColumns; ++s) {
        SCOPED_TRACE(s);
        // The lower edge is stored from right to left, so column s has its lower point at 2 * 5 -
        // 1 - s: column 4 at index 5, next to its upper point at index 4, and column 0 at index 9,
        // which closes the outline.
        const int k = 2 * kColumns - 1 - s;
        EXPECT_EQ(static_cast<float>(s), t.meanPoints[s].X);
        EXPECT_EQ(static_cast<float>(s), t.envelopePoints[s].X);
        EXPECT_EQ(static_cast<float>(s), t.envelopePoints[k].X);
        EXPECT_EQ(static_cast<float>(s), t.bandPoints[s].X);
        EXPECT_EQ(static_cast<float>(s), t.bandPoints[k].X);
        EXPECT_EQ(hi[s], t.envelopePoints[s].Y);
        EXPECT_EQ(lo[s], t.envelopePoints[k].Y);
        EXPECT_EQ((hi[s] + lo[s]) / 2, t.meanPoints[s].Y);
        // Two samples: mean +- spread are the samples themselves.
        EXPECT_FLOAT_EQ(hi[s], t.bandPoints[s].Y);
        EXPECT_FLOAT_EQ(lo[s], t.bandPoints[k].Y);
    }
}

// Calls with an unchanged column count must write into the same storage; a new count resizes all
// three arrays.
TEST(ChannelTraceTest, ArraysAreReusedUntilTheColumnCountChanges) {
    std::vector<float> samples(64);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i);
    TraceFixture f(samples);
    ChannelTrace& t = f.trace;

    t.Compute(8, 4);
    // These pointers serve only for the comparison after the second Compute; the later change to
    // 16 columns may reallocate and leave them dangling.
    const PointF* mean = t.meanPoints.data();
    const PointF* envelope = t.envelopePoints.data();
    const PointF* band = t.bandPoints.data();
    // The first pass drew a ramp of different values. With every sample now 2, a point left over
    // from that pass would show.
    f.source.samples.assign(64, 2.0f);
    t.Compute(8, 4);
    EXPECT_EQ(mean, t.meanPoints.data());
    EXPECT_EQ(envelope, t.envelopePoints.data());
    EXPECT_EQ(band, t.bandPoints.data());
    for (const PointF& p : t.envelopePoints) EXPECT_EQ(2.0f, p.Y) << "every entry rewritten";
    for (const PointF& p : t.bandPoints) EXPECT_EQ(2.0f, p.Y);

    // 16 columns of 4 use all 64 samples, where 8 columns used the first 32.
    t.Compute(16, 4);
    EXPECT_EQ(16, t.columns);
    EXPECT_EQ(16u, t.meanPoints.size());
    EXPECT_EQ(32u, t.envelopePoints.size());
    EXPECT_EQ(32u, t.bandPoints.size());
    EXPECT_EQ(15.0f, t.meanPoints[15].X);
}

TEST(ChannelTraceTest, FreePointsIsRepeatableAndKeepsColumns) {
    TraceFixture f(std::vector<float>(8, 1.0f));
    // Freeing before the first Compute must work too, when there are no points yet.
    f.trace.FreePoints();
    f.trace.Compute(4, 2);
    f.trace.FreePoints();
    f.trace.FreePoints();
    EXPECT_TRUE(f.trace.meanPoints.empty());
    EXPECT_TRUE(f.trace.envelopePoints.empty());
    EXPECT_TRUE(f.trace.bandPoints.empty());
    // The column count outlives the points, so a nonzero count does not mean that there are points
    // to draw.
    EXPECT_EQ(4, f.trace.columns);
}

// Reads the block through the interface only, so Compute cannot take the
// ChannelReader path.
class ForwardingSource final : public SampleSource {
public:
    ForwardingSource(const SampleBlock& block, std::int32_t channel) : block(block), channel(channel) {}
    float Get(std::int32_t row) const override { return block.VoltsAt(row, channel); }
    // Held by reference: the block must outlive this source.
    const SampleBlock& block;
    std::int32_t channel;
};

// Runs Compute twice over the same samples, once through a ChannelReader and once through the
// plain interface. The two ways of reading must agree to the last bit, so a change to the
// arithmetic of one has to be made in the other.
TEST(ChannelTraceTest, ReaderAndInterfaceGiveBitIdenticalPoints) {
    constexpr int kColumns = 37, kDecimation = 9, kChannels = 3;
    std::vector<std::int16_t> data(kColumns * kDecimation * kChannels);
    // The fixed seed gives the same counts on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> counts(-32768, 32767);
    for (auto& v : data) v = static_cast<std::int16_t>(counts(random));
    SampleBlock block;
    block.data = data.data();
    block.channelCount = kChannels;
    // Only entry 2 needs a scale, since both sources read channel 2 alone.
    block.voltsPerCount[2] = VoltsPerCountFor(kRangeBipolar10V);

    // The members are the value range, the pixel range and the map. The map starts empty, so
    // UpdateMap must run before Compute places any point. For y it gives a factor of (8 - 275) /
    // 20 = -13.35.
    Axis xAxis{{0, kColumns - 1}, {44, 489}, {}};
    Axis yAxis{{-10, 10}, {275, 8}, {}};
    xAxis.UpdateMap();
    yAxis.UpdateMap();

    ChannelReader reader(block, 2);
    ForwardingSource forwarding(block, 2);
    ChannelTrace viaReader, viaInterface;
    // Both traces share the same two axes, which leaves the source as the only difference between
    // them.
    for (ChannelTrace* t : {&viaReader, &viaInterface}) {
        t->xAxis = &xAxis;
        t->yAxis = &yAxis;
    }
    viaReader.reader = &reader;
    viaInterface.reader = &forwarding;
    viaReader.Compute(kColumns, kDecimation);
    viaInterface.Compute(kColumns, kDecimation);

    const auto same = [](const std::vector<PointF>& a, const std::vector<PointF>& b) {
        // Comparing bytes is stricter than == on floats: it also tells 0.0 from -0.0. The sizes
        // are compared first, so memcmp never reads past the shorter array.
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(PointF)) == 0;
    };
    EXPECT_TRUE(same(viaReader.meanPoints, viaInterface.meanPoints));
    EXPECT_TRUE(same(viaReader.envelopePoints, viaInterface.envelopePoints));
    EXPECT_TRUE(same(viaReader.bandPoints, viaInterface.bandPoints));
}

}  // namespace
