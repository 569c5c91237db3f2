// A picture made for one data area, mapped again to another at paint time,
// is the picture the processing makes for that area from the same scans, to
// the bit: the run goes on, or the picture is held, while the window grows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition_fixture.h"
#include "plot/frame_refit.h"
#include "plot/plot_layout.h"
#include "same_traces.h"
#include "scaling/value_scale.h"

namespace {

bool SameMap(const Axis& a, const Axis& b) {
    return a.pixel.lo == b.pixel.lo && a.pixel.hi == b.pixel.hi && a.value.lo == b.value.lo &&
           a.value.hi == b.value.hi && std::memcmp(&a.map, &b.map, sizeof a.map) == 0;
}

void ExpectSamePicture(const PlotFrame& refit, const PlotFrame& made) {
    EXPECT_TRUE(SameMap(refit.xAxis, made.xAxis));
    EXPECT_TRUE(SameMap(refit.yAxis, made.yAxis));
    for (int i = 0; i < made.plan.channelCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(made.traces[i].meanPoints.empty());
        ExpectSameTracePoints(refit.traces[i], made.traces[i]);
    }
}

// Noisy sines of a few periods, a different one on each channel.
std::int16_t NoisySine(std::int32_t s, int j) {
    const std::uint32_t noise = (static_cast<std::uint32_t>(s) * 2654435761u + static_cast<std::uint32_t>(j)) >> 22;
    return static_cast<std::int16_t>(std::lround(20000.0 * std::sin(0.0013 * (j + 1) * s)) + noise - 512);
}

const PixelRect kTemplateArea = DataAreaOf(548, 270, PlotLayout{});
const PixelRect kLargerArea = DataAreaOf(822, 405, PlotLayout{});
const PixelRect kMaximisedArea = DataAreaOf(1880, 884, PlotLayoutFor(96));

TEST(FrameRefit, AFrameMappedAgainIsThePictureTheProcessingMakesThere) {
    struct Row {
        const char* desc;
        std::uint32_t mask;
        double rate;
        std::uint16_t range;
        int fixedSpan;  // -1: Auto
        PixelRect from, to;
    } rows[] = {
        {"one sample a column, one channel", 0b0001, 20000, kRangeBipolar10V, -1, kTemplateArea, kLargerArea},
        {"19 samples a column, four channels", 0b1111, 200000, kRangeBipolar10V, -1, kTemplateArea, kLargerArea},
        {"64 samples a column, four channels, maximised", 0b1111, 2000000, kRangeBipolar10V, -1, kTemplateArea,
         kMaximisedArea},
        {"two channels on +-2 V", 0b0101, 2000000, kRangeBipolar2V, -1, kTemplateArea, kLargerArea},
        {"a fixed span that clips the signal", 0b0011, 2000000, kRangeBipolar10V, 3, kTemplateArea, kLargerArea},
        {"shrunk back", 0b1111, 2000000, kRangeBipolar10V, -1, kMaximisedArea, kTemplateArea},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        Acquisition run(row.from);
        ASSERT_TRUE(run.Start(row.mask, row.rate, row.range));
        if (row.fixedSpan >= 0) ChooseScale(run.state->scale, ValueScale{ScaleChoice::Fixed, row.fixedSpan, 0.0f});
        PlotFrame held;
        ASSERT_TRUE(run.DeliverScans(NoisySine));
        TakeFrame(run.state->exchange, held);
        ASSERT_FALSE(held.scans.Empty());

        SetPlotArea(run.state->exchange, row.to);
        PlotFrame made;
        ASSERT_TRUE(run.DeliverScans(NoisySine));
        TakeFrame(run.state->exchange, made);
        ASSERT_TRUE(MappedElsewhere(held, row.to));
        ASSERT_FALSE(MappedElsewhere(made, row.to));

        RefitFrame(held, row.to);
        EXPECT_FALSE(MappedElsewhere(held, row.to));
        ExpectSamePicture(held, made);
        for (const ChannelTrace& trace : held.traces) EXPECT_EQ(nullptr, trace.reader) << "no pointer is kept";
        DropScans(held.scans);
        DropScans(made.scans);
    }
}

// The first frame of a run, published without scans, and one already at
// the area are left as they are.
TEST(FrameRefit, AFrameWithoutScansOrAlreadyThereIsLeftAsItIs) {
    Acquisition run(kTemplateArea);
    ASSERT_TRUE(run.Start(0b0011, 2000000));
    ASSERT_TRUE(run.DeliverScans(NoisySine));
    PlotFrame frame;
    TakeFrame(run.state->exchange, frame);
    const std::vector<PointF> before = frame.traces[0].meanPoints;
    RefitFrame(frame, kTemplateArea);
    EXPECT_TRUE(SameBits(before, frame.traces[0].meanPoints));

    DropScans(frame.scans);
    RefitFrame(frame, kLargerArea);
    EXPECT_TRUE(MappedElsewhere(frame, kLargerArea));
    EXPECT_TRUE(SameBits(before, frame.traces[0].meanPoints));
}

}  // namespace
