// One half buffer from the sample block through raw ranges, axes and
// traces, the start's preparation and the stop's release, and the gate and
// frame that separate the device thread from painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"
#include "traces/sample_source.h"

namespace {

// A record of its own per test, with the maps the main dialog would make and
// the data area of a 500 x 300 plot control.
struct Acquisition {
    Acquisition() {
        state->xAxis.map = &xMap;
        state->yAxis.map = &yMap;
        state->plotRect = PixelRect{44, 8, 490, 276};
    }
    ~Acquisition() { ReleaseAcquisition(*state); }

    void Prepare(std::uint32_t mask, double rate, std::uint16_t rangeCode = kRangeBipolar10V) {
        state->channelMask = mask;
        state->rangeCode = rangeCode;
        state->block.actualRate = rate;
        BuildChannelList(*state);
        ASSERT_TRUE(PrepareAcquisition(*state, readCount));
    }
    // Every sample of list entry j in the half buffer: level(scan, j).
    template <typename Level>
    void Fill(Level level) {
        SampleBlock& b = state->block;
        for (std::int32_t s = 0; s < b.scansPerHalf; ++s) {
            for (int j = 0; j < b.channelCount; ++j) b.data[s * b.channelCount + j] = level(s, j);
        }
    }

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    LinearMap xMap{1.0f, 0.0f};
    LinearMap yMap{1.0f, 0.0f};
    std::int32_t readCount = 0;
};

TEST(HalfBufferTest, RawRangesStartFromZeroAndFollowTheInterleaving) {
    Acquisition a;
    a.Prepare(0b0111, 20000);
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
    a.Prepare(0b0011, 20000);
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
    a.Prepare(0b0001, 20000);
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
    a.Prepare(0b1010, 100000);  // CH1 and CH3, decimation 9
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
    a.Prepare(0b1010, 20000, kRangeBipolar2V);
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
    a.Prepare(0b1111, 2000000);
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
    a.Prepare(0b0100, 20000);
    EXPECT_EQ(1, st.block.channelCount);
    EXPECT_EQ(2, st.block.channels[0]);
}

// Each run's value axis scales itself to that run's signals: a paint
// before its first half buffer shows no value axis, not the last run's.
TEST(PreparationTest, ANewRunsValueAxisHasNoRangeUntilItsFirstHalfBuffer) {
    Acquisition a;
    a.Prepare(0b0001, 20000);
    AppState& st = *a.state;
    const auto nearOneVolt = [](std::int32_t, int) -> std::int16_t { return 2949; };  // 0.9 V
    a.Fill(nearOneVolt);
    ProcessHalfBuffer(st);
    ReleaseAcquisition(st);

    a.Prepare(0b0001, 20000);
    PlotFrame frame;
    TakeFrame(st.exchange, frame);
    EXPECT_FALSE(frame.yAxis.value.hi > frame.yAxis.value.lo);
    a.Fill(nearOneVolt);
    EXPECT_TRUE(ProcessHalfBuffer(st)) << "the scale of the last run, but the axis appears: the whole control";
    EXPECT_EQ(1.0f, st.yAxis.value.hi);
}

int transfers = 0;
I16 DASK_CALL CountTransfer(U16, I16*) {
    ++transfers;
    return 0;
}

TEST(FrameExchangeTest, OnlyAnOpenGateLetsAHalfBufferThrough) {
    Acquisition a;
    a.Prepare(0b0001, 20000);
    AppState& st = *a.state;
    a.Fill([](std::int32_t, int) -> std::int16_t { return 100; });
    transfers = 0;
    bool whole = false;

    EXPECT_FALSE(HandleHalfBuffer(st, CountTransfer, whole)) << "closed until Start opens it";
    EXPECT_EQ(0, transfers);
    EXPECT_TRUE(st.traces[0].meanPoints.empty());

    OpenGate(st.exchange);
    EXPECT_TRUE(HandleHalfBuffer(st, CountTransfer, whole));
    EXPECT_TRUE(whole);
    // The picture took the buffer along: the next half buffer's samples go
    // into the one that the block goes on in.
    a.Fill([](std::int32_t, int) -> std::int16_t { return 100; });
    EXPECT_TRUE(HandleHalfBuffer(st, CountTransfer, whole));
    EXPECT_FALSE(whole);
    EXPECT_EQ(2, transfers);

    CloseGate(st.exchange);
    const std::vector<PointF> before = st.traces[0].meanPoints;
    a.Fill([](std::int32_t, int) -> std::int16_t { return -20000; });
    EXPECT_FALSE(HandleHalfBuffer(st, CountTransfer, whole)) << "a notification after Stop does nothing";
    EXPECT_EQ(2, transfers);
    EXPECT_EQ(0.05f, st.yAxis.value.hi);
    EXPECT_EQ(before.size(), st.traces[0].meanPoints.size());
    EXPECT_EQ(before[0].Y, st.traces[0].meanPoints[0].Y);
}

I16 DASK_CALL FailingTransfer(U16, I16*) { return -901; }

// What a failed transfer left in the buffer is never processed: the gate
// closes on the rest of the run and keeps the code for the status poll.
TEST(FrameExchangeTest, AFailedTransferIsNotProcessedAndClosesTheGateWithItsCode) {
    Acquisition a;
    a.Prepare(0b0001, 20000);
    AppState& st = *a.state;
    OpenGate(st.exchange);
    bool whole = false;
    EXPECT_FALSE(HandleHalfBuffer(st, FailingTransfer, whole));
    EXPECT_TRUE(st.traces[0].meanPoints.empty());
    PlotFrame frame;
    TakeFrame(st.exchange, frame);
    EXPECT_TRUE(frame.traces[0].meanPoints.empty()) << "nothing of it published";

    transfers = 0;
    EXPECT_FALSE(HandleHalfBuffer(st, CountTransfer, whole)) << "the gate stays closed";
    EXPECT_EQ(0, transfers);
    EXPECT_EQ(-901, TakeFailedTransfer(st.exchange));
    EXPECT_EQ(0, TakeFailedTransfer(st.exchange)) << "taken once";

    OpenGate(st.exchange);
    EXPECT_TRUE(HandleHalfBuffer(st, CountTransfer, whole)) << "the next run's gate opens as ever";
}

TEST(FrameExchangeTest, APaintGetsTheLatestHalfBufferWithItsOwnAxes) {
    Acquisition a;
    a.Prepare(0b0011, 2000000);
    AppState& st = *a.state;
    OpenGate(st.exchange);
    bool whole = false;
    a.Fill([](std::int32_t, int j) -> std::int16_t { return static_cast<std::int16_t>(j ? -3277 : 1000); });
    HandleHalfBuffer(st, CountTransfer, whole);

    PlotFrame frame;
    TakeFrame(st.exchange, frame);
    EXPECT_EQ(&frame.xMap, frame.xAxis.map) << "the frame's axes use its own maps";
    EXPECT_EQ(&frame.yMap, frame.yAxis.map);
    EXPECT_EQ(2.0f, frame.yAxis.value.hi);
    EXPECT_EQ(a.yMap.factor, frame.yMap.factor);
    EXPECT_EQ(a.yMap.offset, frame.yMap.offset);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(st.traces[i].meanPoints.size(), frame.traces[i].meanPoints.size());
        EXPECT_EQ(st.traces[i].bandPoints.size(), frame.traces[i].bandPoints.size());
        EXPECT_EQ(1024, frame.traces[i].columns);
    }
    EXPECT_EQ(static_cast<float>(frame.yAxis.Map(-3277 * st.block.voltsPerCount[1])),
              frame.traces[1].meanPoints[17].Y);

    // The processing goes on; the paint's copy is its own and stays whole.
    const PointF* published = frame.traces[0].meanPoints.data();
    a.Fill([](std::int32_t, int) -> std::int16_t { return 20000; });
    HandleHalfBuffer(st, CountTransfer, whole);
    EXPECT_EQ(2.0f, frame.yAxis.value.hi);
    TakeFrame(st.exchange, frame);
    EXPECT_EQ(10.0f, frame.yAxis.value.hi);
    EXPECT_EQ(published, frame.traces[0].meanPoints.data()) << "the copy reuses its arrays";
    CloseGate(st.exchange);
}

}  // namespace
