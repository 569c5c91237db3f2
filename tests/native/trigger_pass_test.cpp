// The trigger inside the processing of half buffers: which scans each
// picture shows, its mark, and what Auto, Normal and Single publish.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "acquisition_fixture.h"
#include "trigger/trigger_search.h"

namespace {

// CH1 and CH2 at 20,000 Sa/s: 1,792 scans a half buffer, one per column.
// The source is CH2, list position 1; CH1 carries the negated signal.
struct TriggeredRun : Acquisition {
    TriggeredRun() { EXPECT_TRUE(Start(0b0110, 20000)); }

    void Trigger(TriggerMode mode, TriggerEdge edge = TriggerEdge::Rising) {
        WriteTriggerSettings(state->trigger, TriggerSettings{2, edge, mode, 0.0});
    }

    // The next half buffer of a signal given over the scans of the whole run.
    bool Deliver(const std::function<std::int16_t(std::int64_t)>& signal) {
        return Acquisition::Deliver([&](I16* buffer) {
            FillScans(state->block, buffer, [&](std::int32_t s, int j) {
                const std::int16_t v = signal(scan + s);
                return j == 0 ? static_cast<std::int16_t>(-v) : v;
            });
            scan += state->block.scansPerHalf;
            return I16{0};
        });
    }

    // The run's scan at which the shown picture begins.
    std::int64_t FirstScanShown() const {
        const SampleBlock& b = state->block;
        return scan - (b.incomingRow == 0 ? b.scansPerHalf : 2 * b.scansPerHalf) + b.firstRow;
    }
    PlotFrame& Taken() {
        TakeFrame(state->exchange, frame);
        return frame;
    }

    std::int64_t scan = 0;
    PlotFrame frame;
};

// A square of 500 scans' period, high for its first 250: rising edges at
// every multiple of 500, falling ones 250 later.
std::int16_t Square(std::int64_t s) { return s % 500 < 250 ? 3000 : -3000; }
std::int16_t Flat(std::int64_t) { return 1000; }

constexpr std::int32_t kHalf = 1792;
constexpr std::int32_t kBefore = 179;  // scans before the crossing: column 179 of 1,792

TEST(TriggeredProcessing, EveryPictureBeginsItsTenthBeforeAnEdgeOfTheChosenDirection) {
    for (TriggerEdge edge : {TriggerEdge::Rising, TriggerEdge::Falling}) {
        SCOPED_TRACE(edge == TriggerEdge::Rising ? "rising" : "falling");
        TriggeredRun run;
        run.Trigger(TriggerMode::Auto, edge);
        for (int n = 0; n < 8; ++n) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(run.Deliver(Square));
            if (n == 0) {
                // Nothing before the first half buffer: no picture can begin
                // early enough, so Auto shows it as it came.
                EXPECT_EQ(kHalf, run.state->block.firstRow);
                EXPECT_FALSE(run.Taken().mark.shown);
                continue;
            }
            const std::int64_t crossing = run.FirstScanShown() + kBefore;
            EXPECT_EQ(edge == TriggerEdge::Rising ? 0 : 250, crossing % 500);
            const PlotFrame& frame = run.Taken();
            EXPECT_TRUE(frame.mark.shown);
            EXPECT_EQ(2, frame.mark.channel);
            EXPECT_EQ(kBefore, frame.mark.column);
            EXPECT_EQ(0.0f, frame.mark.levelVolts);
            // The picture is what the block holds at its scans: CH2's mean
            // at the crossing's column lies on the high level's row after a
            // rising edge.
            const float high = static_cast<float>(run.state->yAxis.Map(3000 * run.state->block.voltsPerCount[1]));
            const float low = static_cast<float>(run.state->yAxis.Map(-3000 * run.state->block.voltsPerCount[1]));
            EXPECT_EQ(edge == TriggerEdge::Rising ? high : low, frame.traces[1].meanPoints[kBefore].Y);
            EXPECT_EQ(edge == TriggerEdge::Rising ? low : high, frame.traces[1].meanPoints[kBefore - 1].Y);
        }
    }
}

// The scans that "Copy data" copies are the picture's: from the first scan
// shown, across the previous half buffer and the current one.
TEST(TriggeredProcessing, CopyDataHasTheScansThePictureShows) {
    TriggeredRun run;
    run.Trigger(TriggerMode::Auto);
    for (int n = 0; n < 4; ++n) ASSERT_TRUE(run.Deliver(Square));
    const std::int64_t first = run.FirstScanShown();
    const PlotFrame& frame = run.Taken();
    ASSERT_TRUE(frame.mark.shown);
    ASSERT_EQ(kHalf, frame.scans.scanCount);
    ASSERT_EQ(2, frame.scans.channelCount);
    int differing = 0;
    for (std::int32_t s = 0; s < kHalf; ++s) {
        differing += frame.scans.At(s, 1) != Square(first + s) || frame.scans.At(s, 0) != -Square(first + s);
    }
    EXPECT_EQ(0, differing);
    EXPECT_EQ(3000, frame.scans.At(kBefore, 1)) << "the crossing where the mark is";
    EXPECT_EQ(-3000, frame.scans.At(kBefore - 1, 1));
}

// Without a crossing: Auto shows the newest half buffer untriggered, Normal
// keeps the last picture; Single publishes its first triggered picture and
// then none until it is armed again.
TEST(TriggeredProcessing, AutoNormalAndSingleWhenTheSignalStopsCrossing) {
    {
        SCOPED_TRACE("Auto");
        TriggeredRun run;
        run.Trigger(TriggerMode::Auto);
        for (int n = 0; n < 3; ++n) ASSERT_TRUE(run.Deliver(Square));
        ASSERT_TRUE(run.Taken().mark.shown);
        EXPECT_TRUE(run.Deliver(Flat));
        EXPECT_TRUE(run.Deliver(Flat));
        EXPECT_EQ(kHalf, run.state->block.firstRow) << "the newest half buffer";
        EXPECT_FALSE(run.Taken().mark.shown);
    }
    {
        SCOPED_TRACE("Normal");
        TriggeredRun run;
        run.Trigger(TriggerMode::Normal);
        EXPECT_FALSE(run.Deliver(Square)) << "nothing held before the first: no picture yet";
        ASSERT_TRUE(run.Deliver(Square));
        const PointF kept = run.Taken().traces[1].meanPoints[kBefore];
        // The last flat-free window still reaches back to the square.
        run.Deliver(Flat);
        EXPECT_FALSE(run.Deliver(Flat));
        EXPECT_FALSE(run.Deliver(Flat));
        const PlotFrame& frame = run.Taken();
        EXPECT_TRUE(frame.mark.shown);
        EXPECT_EQ(kept.Y, frame.traces[1].meanPoints[kBefore].Y);
    }
    {
        SCOPED_TRACE("Single");
        TriggeredRun run;
        run.Trigger(TriggerMode::Single, TriggerEdge::Falling);
        EXPECT_FALSE(run.Deliver(Square));
        EXPECT_FALSE(SingleFired(run.state->trigger));
        EXPECT_TRUE(run.Deliver(Square));
        EXPECT_TRUE(SingleFired(run.state->trigger));
        EXPECT_FALSE(run.Deliver(Square)) << "one picture only";
        EXPECT_FALSE(run.Deliver(Square));
        run.Trigger(TriggerMode::Single, TriggerEdge::Falling);  // chosen again: armed again
        EXPECT_TRUE(run.Deliver(Square));
    }
}

// A source that the acquisition does not include leaves the processing as
// it is with the trigger off: the transfer writes the first rows, which the
// picture shows.
TEST(TriggeredProcessing, ASourceNotAcquiredIsNoTrigger) {
    TriggeredRun run;
    WriteTriggerSettings(run.state->trigger, TriggerSettings{0, TriggerEdge::Rising, TriggerMode::Normal, 0.0});
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(run.Deliver(Square));
        EXPECT_EQ(0, run.state->block.incomingRow);
        EXPECT_EQ(0, run.state->block.firstRow);
        EXPECT_FALSE(run.Taken().mark.shown);
    }
}

// What the status line reads of each half buffer: the picture's outcome
// comes with it, and Waiting, which comes with no picture, is published
// alone, once when Normal begins to wait.
TEST(TriggeredProcessing, TheTriggerStatusOutcomeOfEachHalfBuffer) {
    {
        SCOPED_TRACE("Auto");
        TriggeredRun run;
        run.Trigger(TriggerMode::Auto);
        ASSERT_TRUE(run.Deliver(Square));
        EXPECT_EQ(TriggerOutcome::Untriggered, run.Taken().triggerOutcome) << "nothing before the first";
        ASSERT_TRUE(run.Deliver(Square));
        EXPECT_EQ(TriggerOutcome::Triggered, run.Taken().triggerOutcome);
        run.Deliver(Flat);
        ASSERT_TRUE(run.Deliver(Flat));
        EXPECT_EQ(TriggerOutcome::Untriggered, run.Taken().triggerOutcome);
        EXPECT_FALSE(run.statusChanged);
    }
    {
        SCOPED_TRACE("Normal");
        TriggeredRun run;
        run.Trigger(TriggerMode::Normal);
        EXPECT_FALSE(run.Deliver(Square));
        EXPECT_TRUE(run.statusChanged);
        EXPECT_EQ(TriggerOutcome::Waiting, run.Taken().triggerOutcome);
        ASSERT_TRUE(run.Deliver(Square));
        EXPECT_EQ(TriggerOutcome::Triggered, run.Taken().triggerOutcome);
        run.Deliver(Flat);
        EXPECT_FALSE(run.Deliver(Flat));
        EXPECT_TRUE(run.statusChanged) << "waiting begins";
        const PlotFrame& waiting = run.Taken();
        EXPECT_EQ(TriggerOutcome::Waiting, waiting.triggerOutcome);
        EXPECT_TRUE(waiting.mark.shown) << "the picture stays the triggered one";
        EXPECT_FALSE(run.Deliver(Flat));
        EXPECT_FALSE(run.statusChanged) << "published once";
    }
    {
        SCOPED_TRACE("source not acquired");
        TriggeredRun run;
        WriteTriggerSettings(run.state->trigger, TriggerSettings{0, TriggerEdge::Rising, TriggerMode::Normal, 0});
        ASSERT_TRUE(run.Deliver(Square));
        EXPECT_EQ(TriggerOutcome::Off, run.Taken().triggerOutcome);
    }
}

// "Force trigger" shows the newest half buffer once while Normal or Single
// waits; in Single that is its picture, which ends the run.
TEST(TriggeredProcessing, ForceTriggerShowsTheNextHalfBufferOnce) {
    for (TriggerMode mode : {TriggerMode::Normal, TriggerMode::Single}) {
        SCOPED_TRACE(mode == TriggerMode::Normal ? "Normal" : "Single");
        TriggeredRun run;
        run.Trigger(mode);
        EXPECT_FALSE(run.Deliver(Flat));
        EXPECT_FALSE(run.Deliver(Flat));
        ForceTrigger(run.state->trigger);
        ASSERT_TRUE(run.Deliver(Flat));
        EXPECT_EQ(kHalf, run.state->block.firstRow) << "the newest half buffer";
        const PlotFrame& forced = run.Taken();
        EXPECT_FALSE(forced.mark.shown);
        EXPECT_EQ(TriggerOutcome::Untriggered, forced.triggerOutcome);
        EXPECT_EQ(mode == TriggerMode::Single, SingleFired(run.state->trigger));
        EXPECT_FALSE(run.Deliver(Flat)) << "once";
        EXPECT_FALSE(run.Deliver(Square) && mode == TriggerMode::Single) << "Single's picture is out";
    }
}

}  // namespace
