// One half buffer from the sample block through raw ranges, axes and
// traces, the start's preparation and the stop's release, and the gate and
// frame that separate the device thread from painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "acquisition_fixture.h"
#include "traces/sample_source.h"

namespace {

TEST(HalfBufferTest, RawRangesStartFromZeroAndFollowTheInterleaving) {
    Acquisition a;
    ASSERT_TRUE(a.Prepare(0b0111, 20000));
    // Entry 0 within 100..200, entry 1 within -300..-50, entry 2 silent.
    a.Fill([](std::int32_t s, int j) -> std::int16_t {
        if (j == 0) return static_cast<std::int16_t>(100 + s % 101);
        if (j == 1) return static_cast<std::int16_t>(-300 + s % 251);
        return 0;
    });
    SampleBlock& b = a.state->block;
    b.rawRange[2] = RawRange{-5, 5};  // the previous half buffer's
    b.UpdateRawRanges();
    EXPECT_EQ(0, b.rawRange[0].lo);
    EXPECT_EQ(200, b.rawRange[0].hi);
    EXPECT_EQ(-300, b.rawRange[1].lo);
    EXPECT_EQ(0, b.rawRange[1].hi);
    EXPECT_EQ(0, b.rawRange[2].lo);
    EXPECT_EQ(0, b.rawRange[2].hi);
}

TEST(HalfBufferTest, RawRangesReadOnlyTheFirstHalf) {
    Acquisition a;
    ASSERT_TRUE(a.Prepare(0b0011, 20000));
    const std::int32_t half = a.readCount / 2;
    std::fill(a.state->block.data, a.state->block.data + a.readCount, std::int16_t{7});
    a.state->block.data[half] = 30000;  // first sample of the second half
    a.state->block.data[half - 1] = -9;  // entry 1, last scan
    a.state->block.UpdateRawRanges();
    EXPECT_EQ(7, a.state->block.rawRange[0].hi);
    EXPECT_EQ(-9, a.state->block.rawRange[1].lo);
}

TEST(HalfBufferTest, AxesChangeOnTheFirstHalfBufferAndWhenTheScaleDoes) {
    Acquisition a;
    ASSERT_TRUE(a.Prepare(0b0001, 20000));
    AppState& st = *a.state;
    a.Fill([](std::int32_t, int) -> std::int16_t { return 2949; });  // 0.9 V
    EXPECT_TRUE(ProcessHalfBuffer(st)) << "the first one repaints everything";
    EXPECT_EQ(44.0f, st.xAxis.pixel.lo);
    EXPECT_EQ(489.0f, st.xAxis.pixel.hi);
    EXPECT_EQ(1791.0f, st.xAxis.value.hi);
    EXPECT_EQ(1.0f, st.yAxis.value.hi);
    EXPECT_EQ(275.0f, st.yAxis.pixel.lo);
    EXPECT_EQ(8.0f, st.yAxis.pixel.hi);

    a.Fill([](std::int32_t s, int) -> std::int16_t { return static_cast<std::int16_t>(s % 2949); });
    EXPECT_FALSE(ProcessHalfBuffer(st)) << "same scale, data area only";

    a.Fill([](std::int32_t, int) -> std::int16_t { return -3604; });  // -1.1 V
    EXPECT_TRUE(ProcessHalfBuffer(st));
    EXPECT_EQ(2.0f, st.yAxis.value.hi);
}

TEST(HalfBufferTest, TracesAreMappedWithTheAxesOfTheirOwnHalfBuffer) {
    Acquisition a;
    ASSERT_TRUE(a.Prepare(0b1010, 100000));  // CH1 and CH3, decimation 9
    AppState& st = *a.state;
    a.Fill([](std::int32_t, int j) -> std::int16_t { return j == 0 ? 16384 : -8192; });  // 5 V, -2.5 V
    ProcessHalfBuffer(st);
    EXPECT_EQ(5.0f, st.yAxis.value.hi);

    // Before the axes were updated, 5 V would have mapped off the data area.
    const ChannelTrace& first = st.traces[0];
    const ChannelTrace& second = st.traces[1];
    ASSERT_EQ(1109u, first.meanPoints.size());
    ASSERT_EQ(2u * 1109u, second.envelopePoints.size());
    EXPECT_FLOAT_EQ(8.0f, first.meanPoints[0].Y);
    EXPECT_FLOAT_EQ(489.0f, first.meanPoints[1108].X);
    EXPECT_FLOAT_EQ(208.25f, second.meanPoints[500].Y);
    EXPECT_TRUE(st.traces[2].meanPoints.empty()) << "no third entry";
}

TEST(PreparationTest, PrepareGivesEveryEntryItsReaderScaleAndAxes) {
    Acquisition a;
    ASSERT_TRUE(a.Prepare(0b1010, 20000, kRangeBipolar2V));
    AppState& st = *a.state;
    EXPECT_EQ(1792 * 2 * 2, a.readCount);
    ASSERT_NE(nullptr, st.block.data);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(VoltsPerCountFor(kRangeBipolar2V), st.block.voltsPerCount[i]);
        EXPECT_EQ(&st.xAxis, st.traces[i].xAxis);
        EXPECT_EQ(&st.yAxis, st.traces[i].yAxis);
        ASSERT_NE(nullptr, st.traces[i].reader);
    }
    // Trace 1 reads list position 1, that is CH3.
    a.Fill([](std::int32_t, int j) -> std::int16_t { return static_cast<std::int16_t>(j == 1 ? 16384 : 0); });
    EXPECT_EQ(1.0f, st.traces[1].reader->Get(5));
    EXPECT_EQ(0.0f, st.traces[0].reader->Get(5));
    EXPECT_EQ(nullptr, st.traces[2].reader);
}

TEST(PreparationTest, ReleaseLeavesTheRecordIdleAndIsRepeatable) {
    Acquisition a;
    ASSERT_TRUE(a.Prepare(0b1111, 2000000));
    AppState& st = *a.state;
    a.Fill([](std::int32_t s, int) -> std::int16_t { return static_cast<std::int16_t>(s); });
    ProcessHalfBuffer(st);
    PublishFrame(st);

    ReleaseAcquisition(st);
    ReleaseAcquisition(st);
    EXPECT_EQ(nullptr, st.block.data);
    EXPECT_EQ(0, st.block.channelCount);
    for (const ChannelTrace& t : st.traces) {
        EXPECT_EQ(nullptr, t.reader);
        EXPECT_TRUE(t.meanPoints.empty());
        EXPECT_TRUE(t.envelopePoints.empty());
    }
    EXPECT_EQ(65536, st.block.scansPerHalf) << "the plan keeps its values";

    PlotFrame frame;
    TakeFrame(st.exchange, frame);
    for (const ChannelTrace& t : frame.traces) EXPECT_TRUE(t.meanPoints.empty()) << "no stale points";

    // A new start rebuilds the list from empty.
    ASSERT_TRUE(a.Prepare(0b0100, 20000));
    EXPECT_EQ(1, st.block.channelCount);
    EXPECT_EQ(2, st.block.channels[0]);
}

// Each run's value axis scales itself to that run's signals: a paint
// before its first half buffer shows no value axis, not the last run's.
TEST(PreparationTest, ANewRunsValueAxisHasNoRangeUntilItsFirstHalfBuffer) {
    Acquisition a;
    ASSERT_TRUE(a.Prepare(0b0001, 20000));
    AppState& st = *a.state;
    const auto nearOneVolt = [](std::int32_t, int) -> std::int16_t { return 2949; };  // 0.9 V
    a.Fill(nearOneVolt);
    ProcessHalfBuffer(st);
    ReleaseAcquisition(st);

    ASSERT_TRUE(a.Prepare(0b0001, 20000));
    PlotFrame frame;
    TakeFrame(st.exchange, frame);
    EXPECT_FALSE(frame.yAxis.value.hi > frame.yAxis.value.lo);
    a.Fill(nearOneVolt);
    EXPECT_TRUE(ProcessHalfBuffer(st)) << "the scale of the last run, but the axis appears: the whole control";
    EXPECT_EQ(1.0f, st.yAxis.value.hi);
}

// Transfers that leave the samples as the test put them, counted; and one
// that fails.
struct Transfers {
    int count = 0;
    bool Deliver(Acquisition& a) {
        return a.Deliver([this](I16*) {
            ++count;
            return I16{0};
        });
    }
};
I16 FailingTransfer(I16*) { return -901; }

TEST(FrameExchangeTest, OnlyAnOpenGateLetsAHalfBufferThrough) {
    Acquisition a;
    ASSERT_TRUE(a.Prepare(0b0001, 20000));
    AppState& st = *a.state;
    a.Fill([](std::int32_t, int) -> std::int16_t { return 100; });
    Transfers transfers;

    EXPECT_FALSE(transfers.Deliver(a)) << "closed until Start opens it";
    EXPECT_EQ(0, transfers.count);
    EXPECT_TRUE(st.traces[0].meanPoints.empty());

    OpenGate(st.exchange);
    EXPECT_TRUE(transfers.Deliver(a));
    EXPECT_TRUE(a.wholePlot);
    // The picture took the buffer along: the next half buffer's samples go
    // into the one that the block goes on in.
    a.Fill([](std::int32_t, int) -> std::int16_t { return 100; });
    EXPECT_TRUE(transfers.Deliver(a));
    EXPECT_FALSE(a.wholePlot);
    EXPECT_EQ(2, transfers.count);

    CloseGate(st.exchange);
    const std::vector<PointF> before = st.traces[0].meanPoints;
    a.Fill([](std::int32_t, int) -> std::int16_t { return -20000; });
    EXPECT_FALSE(transfers.Deliver(a)) << "a notification after Stop does nothing";
    EXPECT_EQ(2, transfers.count);
    EXPECT_EQ(0.05f, st.yAxis.value.hi);
    EXPECT_EQ(before.size(), st.traces[0].meanPoints.size());
    EXPECT_EQ(before[0].Y, st.traces[0].meanPoints[0].Y);
}

// What a failed transfer left in the buffer is never processed: the gate
// closes on the rest of the run and keeps the code for the status poll.
TEST(FrameExchangeTest, AFailedTransferIsNotProcessedAndClosesTheGateWithItsCode) {
    Acquisition a;
    ASSERT_TRUE(a.Start(0b0001, 20000));
    AppState& st = *a.state;
    EXPECT_FALSE(a.Deliver(FailingTransfer));
    EXPECT_TRUE(st.traces[0].meanPoints.empty());
    PlotFrame frame;
    TakeFrame(st.exchange, frame);
    EXPECT_TRUE(frame.traces[0].meanPoints.empty()) << "nothing of it published";

    Transfers transfers;
    EXPECT_FALSE(transfers.Deliver(a)) << "the gate stays closed";
    EXPECT_EQ(0, transfers.count);
    EXPECT_EQ(-901, TakeFailedTransfer(st.exchange));
    EXPECT_EQ(0, TakeFailedTransfer(st.exchange)) << "taken once";

    OpenGate(st.exchange);
    EXPECT_TRUE(transfers.Deliver(a)) << "the next run's gate opens as ever";
}

// A paint's copy of the frame maps as its half buffer was mapped, whatever
// the processing's axes do after it.
TEST(FrameExchangeTest, APaintGetsTheLatestHalfBufferWithItsOwnAxes) {
    Acquisition a;
    ASSERT_TRUE(a.Start(0b0011, 2000000));
    AppState& st = *a.state;
    Transfers transfers;
    const float volts = -3277 * st.block.voltsPerCount[1];
    a.Fill([](std::int32_t, int j) -> std::int16_t { return static_cast<std::int16_t>(j ? -3277 : 1000); });
    transfers.Deliver(a);

    PlotFrame frame;
    TakeFrame(st.exchange, frame);
    EXPECT_EQ(2.0f, frame.yAxis.value.hi);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(1024u, frame.traces[i].meanPoints.size());
        EXPECT_EQ(2048u, frame.traces[i].bandPoints.size());
        EXPECT_EQ(1024, frame.traces[i].columns);
    }
    const float row = frame.traces[1].meanPoints[17].Y;
    EXPECT_EQ(static_cast<float>(frame.yAxis.Map(volts)), row);
    EXPECT_EQ(static_cast<float>(frame.xAxis.Map(1023)), frame.traces[1].meanPoints[1023].X);

    // The processing goes on to a scale of +-10 V and a plot control of
    // another size; the paint's copy is its own and still maps its points.
    const PointF* published = frame.traces[0].meanPoints.data();
    SetPlotArea(st.exchange, PixelRect{60, 20, 300, 200});
    a.Fill([](std::int32_t, int) -> std::int16_t { return 20000; });
    transfers.Deliver(a);
    ASSERT_EQ(10.0f, st.yAxis.value.hi);
    EXPECT_EQ(2.0f, frame.yAxis.value.hi);
    EXPECT_EQ(row, static_cast<float>(frame.yAxis.Map(volts)));
    EXPECT_EQ(static_cast<float>(frame.xAxis.Map(1023)), frame.traces[1].meanPoints[1023].X);
    EXPECT_NE(row, static_cast<float>(st.yAxis.Map(volts))) << "the processing's axes moved";

    TakeFrame(st.exchange, frame);
    EXPECT_EQ(10.0f, frame.yAxis.value.hi);
    EXPECT_EQ(published, frame.traces[0].meanPoints.data()) << "the copy reuses its arrays";
    EXPECT_EQ(static_cast<float>(frame.yAxis.Map(20000 * st.block.voltsPerCount[0])),
              frame.traces[0].meanPoints[17].Y);
}

}  // namespace
