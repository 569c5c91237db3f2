// A picture's traces computed again from its scans at paint time: at every
// zoom, the same points to the bit as the processing gives a picture of
// just the span's scans.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition_fixture.h"
#include "same_traces.h"
#include "test_signals.h"
#include "traces/span_traces.h"
#include "zoom/time_zoom.h"

namespace {

void ExpectSameTraces(const ChannelTrace& expected, const ChannelTrace& actual) {
    EXPECT_EQ(expected.columns, actual.columns);
    ExpectSameTracePoints(expected, actual);
}

// A picture's scans of noise over a slow ramp, so that every column's
// envelope, band and mean differ from its neighbours'.
std::vector<std::int16_t> NoisyScans(std::int32_t scans, int channels, std::uint32_t seed) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(scans) * channels);
    Xorshift32 noise{seed};
    for (std::int32_t s = 0; s < scans; ++s) {
        for (int j = 0; j < channels; ++j) {
            const int ramp = (s * 7 + j * 5000) % 40000 - 20000;
            samples[static_cast<std::size_t>(s) * channels + j] =
                static_cast<std::int16_t>(ramp + (noise.Count() >> 4));
        }
    }
    return samples;
}

// The processing's picture of `scans` scans (a plan's, a multiple of 256)
// from `from` on; the frame that a paint takes of it.
void ProcessPicture(Acquisition& a, std::uint32_t mask, std::int32_t scans, const std::int16_t* from,
                    std::uint16_t rangeCode, PlotFrame& frame) {
    ASSERT_TRUE(a.Start(mask, scans * 10.0, rangeCode));
    ASSERT_EQ(scans, a.state->block.scansPerHalf);
    const int channels = a.state->block.channelCount;
    ASSERT_TRUE(a.Deliver([&](I16* buffer) {
        std::memcpy(buffer, from, static_cast<std::size_t>(scans) * channels * sizeof(std::int16_t));
        return I16{0};
    }));
    TakeFrame(a.state->exchange, frame);
}

// The processing's picture of 65,536 scans of noise over a ramp, as a
// paint takes it.
struct NoisyPicture {
    static constexpr std::int32_t kScans = 65536;
    NoisyPicture(std::uint32_t mask, std::uint32_t seed)
        : samples(NoisyScans(kScans, __builtin_popcount(mask), seed)) {
        ProcessPicture(acquisition, mask, kScans, samples.data(), kRangeBipolar10V, frame);
    }
    const std::vector<std::int16_t> samples;
    Acquisition acquisition;
    PlotFrame frame;
};

// The span's traces recomputed from the frame's scans at targetColumns
// columns, on a value axis (the frame's unless given) and a time axis of
// their own.
struct SpanPicture {
    Axis xAxis{};
    ChannelTrace traces[kMaxChannels];
    SpanColumns columns;

    SpanPicture(const PlotFrame& frame, const PixelRect& plotRect, ShownSpan span, std::int32_t targetColumns,
                const Axis* yAxis = nullptr) {
        columns = ColumnsOfSpan(span, targetColumns);
        xAxis.Update(plotRect, columns.columns);
        for (ChannelTrace& trace : traces) {
            trace.xAxis = &xAxis;
            trace.yAxis = yAxis != nullptr ? yAxis : &frame.yAxis;
        }
        const InterleavedScans scans{frame.scans.samples, frame.scans.channelCount, frame.scans.scanCount,
                                     frame.plan.voltsPerCount};
        ComputeSpanTraces(traces, scans, columns.first, columns.columns, columns.decimation);
    }
};

struct ZoomedCase {
    const char* desc;
    std::uint32_t mask;
    std::int32_t scans;
    std::uint16_t rangeCode;
};

TEST(SpanTracesTest, TheWholePictureIsTheProcessingsToTheBit) {
    const ZoomedCase cases[] = {
        {"four channels, the largest plan", 0b1111, 65536, kRangeBipolar10V},
        {"one channel, the smallest plan", 0b0100, 256, kRangeBipolar10V},
        {"two channels, a plan whose columns leave scans over", 0b1001, 65280, kRangeBipolar2V},
        {"three channels, a plan of 3 scans a column", 0b0111, 3328, kRangeBipolar10V},
    };
    for (const ZoomedCase& row : cases) {
        SCOPED_TRACE(row.desc);
        Acquisition a;
        const int channels = __builtin_popcount(row.mask);
        const std::vector<std::int16_t> samples = NoisyScans(row.scans, channels, 7);
        PlotFrame frame;
        ProcessPicture(a, row.mask, row.scans, samples.data(), row.rangeCode, frame);
        ASSERT_EQ(row.scans, frame.scans.scanCount);
        const SpanPicture whole(frame, a.state->plotRect, ShownSpan{0, row.scans}, frame.plan.columns);
        EXPECT_EQ(frame.plan.decimation, whole.columns.decimation);
        for (int i = 0; i < channels; ++i) ExpectSameTraces(frame.traces[i], whole.traces[i]);
    }
}

// At each zoom, and panned, the span's columns are those that the
// processing makes of a picture of just those scans.
TEST(SpanTracesTest, EveryZoomIsTheProcessingOfTheSpansScansToTheBit) {
    const NoisyPicture big(0b1111, 11);
    constexpr std::int32_t kScans = NoisyPicture::kScans;
    const PlotFrame& frame = big.frame;
    const PixelRect& plotRect = big.acquisition.state->plotRect;
    for (std::int32_t factor = 2; factor <= 256; factor *= 2) {
        const std::int32_t count = SpanScans(kScans, factor);
        for (std::int32_t first : {0, 1, kScans / 3, kScans - count}) {
            SCOPED_TRACE(testing::Message() << "x" << factor << " from scan " << first);
            const SpanPicture zoomed(frame, plotRect, ShownSpan{first, count}, frame.plan.columns);
            Acquisition small;
            PlotFrame expected;
            ProcessPicture(small, 0b1111, count, big.samples.data() + first * 4, kRangeBipolar10V, expected);
            ASSERT_EQ(expected.plan.columns, zoomed.columns.columns);
            ASSERT_EQ(expected.plan.decimation, zoomed.columns.decimation);
            // The small picture scales its own value axis; the span keeps the
            // whole picture's, and its rows are those of the small picture's
            // scans mapped on that axis (whose whole picture is the
            // processing's, above).
            const SpanPicture onBigAxis(expected, plotRect, ShownSpan{0, count}, expected.plan.columns, &frame.yAxis);
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(SameBits(expected.traces[i].columnVolts, zoomed.traces[i].columnVolts));
                ExpectSameTraces(onBigAxis.traces[i], zoomed.traces[i]);
            }
        }
    }
}

TEST(SpanTracesTest, BelowTwoScansAColumnTheMeanRunsThroughTheSamples) {
    const NoisyPicture picture(0b0011, 3);
    const PlotFrame& frame = picture.frame;
    constexpr std::int32_t kScans = NoisyPicture::kScans;
    const ShownSpan span = SpanOf(TimeZoom{DeepestFactor(kScans), 40000}, ZoomPicture{kScans, 0});
    const SpanPicture deepest(frame, picture.acquisition.state->plotRect, span, frame.plan.columns);
    ASSERT_EQ(1, deepest.columns.decimation);
    ASSERT_EQ(span.count, deepest.columns.columns);
    for (int i = 0; i < 2; ++i) {
        const ChannelTrace& trace = deepest.traces[i];
        EXPECT_TRUE(trace.envelopePoints.empty());
        ASSERT_EQ(static_cast<std::size_t>(span.count), trace.columnVolts.size());
        for (std::int32_t s = 0; s < span.count; ++s) {
            EXPECT_EQ(static_cast<float>(frame.scans.At(span.first + s, i) * frame.plan.voltsPerCount[i]),
                      trace.columnVolts[s].mean);
        }
        EXPECT_EQ(nullptr, trace.reader);
    }
}

TEST(SpanTracesTest, ColumnsBeyondTheScansAreLeftOut) {
    std::int16_t counts[2 * 10] = {};
    const float scale[2] = {1.0f, 1.0f};
    Axis xAxis{}, yAxis{};
    ChannelTrace traces[2];
    for (ChannelTrace& trace : traces) {
        trace.xAxis = &xAxis;
        trace.yAxis = &yAxis;
    }
    ComputeSpanTraces(traces, InterleavedScans{counts, 2, 10, scale}, 4, 100, 2);
    EXPECT_EQ(3, traces[0].columns) << "scans 4 to 9 hold three columns of two";
    ChannelTrace none[2];
    ComputeSpanTraces(none, InterleavedScans{counts, 2, 10, scale}, 10, 4, 1);
    EXPECT_EQ(0, none[0].columns);
}

}  // namespace
