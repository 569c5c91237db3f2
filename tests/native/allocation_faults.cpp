// The core's start, half-buffer and stop paths under a counting allocator
// that can be told to fail: a start and a stop give back everything, a start
// whose allocation fails leaves the acquisition idle and holds nothing, and a
// half buffer whose allocation fails neither throws through the device
// library's callback nor spoils the next one; and a start's sample buffer
// holds silence, not what its memory held before, until the module's first
// half buffer is copied in; and a spectrum's picture allocates nothing once
// its plan and average are made. An executable of its own,
// because it replaces the global operator new and delete.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "acquisition_fixture.h"
#include "spectrum/spectrum_average.h"
#include "spectrum/spectrum_figures.h"
#include "spectrum/spectrum_plan.h"

namespace {

std::atomic<long long> liveBlocks{0};
std::atomic<long long> allocations{0};
std::atomic<long long> failAt{-1};  // the allocation number that fails; -1: none
constexpr unsigned char kFreshByte = 0xA5;

void* Allocate(std::size_t size) {
    const long long n = allocations.fetch_add(1);
    if (n == failAt.load()) return nullptr;
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) return nullptr;
    ++liveBlocks;
    // What a reused heap block may hold: anything but zeros.
    std::memset(p, kFreshByte, size);
    return p;
}

void Release(void* p) {
    if (!p) return;
    --liveBlocks;
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

// Fails the allocation that comes `after` allocations from now, once.
void FailAllocation(long long after) { failAt = allocations.load() + after; }
void FailNothing() { failAt = -1; }
bool FailureWasReached() { return failAt.load() >= 0 && allocations.load() > failAt.load(); }

// The data area of the main dialog's plot control at 96 DPI, and half
// buffers of a ramp that differs from entry to entry.
struct RampRun : Acquisition {
    RampRun() : Acquisition(PixelRect{44, 8, 603, 260}) {}
    bool Deliver() {
        return Acquisition::Deliver([this](I16* buffer) {
            const SampleBlock& b = state->block;
            for (std::int32_t i = 0; i < b.scansPerHalf * b.channelCount; ++i) {
                buffer[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
            }
            return I16{0};
        });
    }
};

void ExpectIdle(const AppState& state) {
    EXPECT_EQ(0, state.block.channelCount);
    EXPECT_EQ(nullptr, state.block.data);
    for (const ChannelTrace& t : state.traces) {
        EXPECT_EQ(nullptr, t.reader);
        EXPECT_TRUE(t.meanPoints.empty() && t.envelopePoints.empty() && t.bandPoints.empty());
    }
}

// The processing hands its arrays to the published frame: whole traces are
// the frame's.
void ExpectWholeTraces(const AppState& state) {
    for (int i = 0; i < state.block.channelCount; ++i) {
        const ChannelTrace& t = state.exchange.published.traces[i];
        EXPECT_EQ(static_cast<std::size_t>(state.block.columns), t.meanPoints.size()) << "trace " << i;
        if (state.block.decimation > 1) {
            EXPECT_EQ(2 * t.meanPoints.size(), t.bandPoints.size()) << "trace " << i;
        }
    }
}

struct Cycle {
    std::uint32_t mask;
    double rate;
};
const Cycle kCycles[] = {
    {15, 20000}, {10, 2000000}, {1, 1000}, {0, 20000}, {8, 50000}, {3, 0.0},
    {15, std::numeric_limits<double>::quiet_NaN()}, {6, 100000}, {15, 2000000},
};

TEST(StartStopAllocations, CyclesGiveBackAllTheyTake) {
    { SCOPED_TRACE("GoogleTest keeps its trace stack once it has one"); }
    const long long before = liveBlocks;
    {
        RampRun a;
        long long afterFirstRound = -1;
        for (int round = 0; round < 3; ++round) {
            for (const Cycle& c : kCycles) {
                SCOPED_TRACE(testing::Message() << "mask " << c.mask << ", rate " << c.rate);
                if (a.Start(c.mask, c.rate)) {
                    for (int half = 0; half < 3; ++half) EXPECT_TRUE(a.Deliver());
                    PlotFrame paint;
                    TakeFrame(a.state->exchange, paint);
                }
                a.Stop();
                a.Stop();  // a second stop frees nothing twice
                ExpectIdle(*a.state);
            }
            // What stays between runs is bounded: it does not grow per round.
            if (round == 0) afterFirstRound = liveBlocks;
            EXPECT_EQ(afterFirstRound, liveBlocks.load()) << "round " << round;
        }
    }
    EXPECT_EQ(before, liveBlocks.load());
}

// A transfer that copies nothing leaves the buffer as it was: silence, never
// what the memory held before.
TEST(StartAllocations, TheSampleBufferHoldsSilenceUntilTheFirstTransfer) {
    RampRun a;
    ASSERT_TRUE(a.Start(15, 100000));
    const SampleBlock& b = a.state->block;
    std::int32_t loud = 0;
    for (std::int32_t i = 0; i < 2 * b.scansPerHalf * b.channelCount; ++i) loud += b.data[i] != 0;
    EXPECT_EQ(0, loud);

    ASSERT_TRUE(a.Acquisition::Deliver([](I16*) { return I16{0}; }));
    EXPECT_EQ(0.002f, a.state->yAxis.value.hi);
    for (int i = 0; i < b.channelCount; ++i) {
        EXPECT_EQ(0, b.rawRange[i].lo);
        EXPECT_EQ(0, b.rawRange[i].hi);
    }
}

TEST(StartAllocationFaults, AFailedStartIsIdleHoldsNothingAndTheNextStartRuns) {
    for (const std::uint32_t mask : {1u, 10u, 15u}) {
        int failures = 0;
        for (long long n = 0;; ++n) {
            SCOPED_TRACE(testing::Message() << "mask " << mask << ", allocation " << n);
            RampRun a;
            const long long before = liveBlocks;
            FailAllocation(n);
            const bool started = a.Start(mask, 500000);
            const bool failed = FailureWasReached();
            FailNothing();
            if (!failed) {
                EXPECT_TRUE(started);
                break;
            }
            ++failures;
            EXPECT_FALSE(started);
            ExpectIdle(*a.state);
            EXPECT_EQ(before, liveBlocks.load());

            ASSERT_TRUE(a.Start(mask, 500000));
            EXPECT_TRUE(a.Deliver());
            ExpectWholeTraces(*a.state);
        }
        // The sample buffer and one reader per list entry.
        EXPECT_GE(failures, 1 + __builtin_popcount(mask)) << "mask " << mask;
        std::printf("mask %u: %d allocations of a start failed in turn\n", mask, failures);
    }
}

// Once a run's first half buffers and paints have made their arrays and
// the buffers of the scans that frames share, neither the processing nor a
// paint allocates, a held picture or not.
TEST(CopyDataAllocations, HalfBuffersAndPaintsAllocateNothingOnceRunning) {
    RampRun a;
    ASSERT_TRUE(a.Start(15, 2000000));
    PlotFrame paint, held;
    for (int half = 0; half < 3; ++half) {
        ASSERT_TRUE(a.Deliver());
        TakeFrame(a.state->exchange, paint);
    }
    TakeFrame(a.state->exchange, held);
    ASSERT_TRUE(a.Deliver());
    TakeFrame(a.state->exchange, paint);

    const long long before = allocations.load();
    for (int half = 0; half < 20; ++half) {
        ASSERT_TRUE(a.Deliver());
        TakeFrame(a.state->exchange, paint);
        ASSERT_FALSE(paint.scans.Empty());
    }
    EXPECT_EQ(before, allocations.load());
}

// The worst case's pictures: the plan and the average are made when the
// view is chosen; each picture's transforms, averaging and figures reuse them.
TEST(SpectrumAllocations, APictureAllocatesNothingOnceItsPlanIsMade) {
    RampRun a;
    ASSERT_TRUE(a.Start(15, 2000000));
    ASSERT_TRUE(a.Deliver());
    PlotFrame frame;
    TakeFrame(a.state->exchange, frame);
    ASSERT_FALSE(frame.scans.Empty());
    const SampleBlock& b = a.state->block;
    const SpectrumSpan span = ChooseSpectrumSpan(b.scansPerHalf, -1);
    SpectrumPlan plan;
    ASSERT_TRUE(MakeSpectrumPlan(plan, span.length, SpectrumWindow::BlackmanHarris));
    SpectrumAverage average;
    PrepareSpectrumAverage(average, b.channelCount, BinCount(plan), 16, true);

    const long long before = allocations.load();
    for (int picture = 0; picture < 3; ++picture) {
        TransformSpectrumPicture(plan, average, frame.scans.samples + span.first * b.channelCount, b.channelCount,
                                 frame.plan.voltsPerCount);
        for (int j = 0; j < b.channelCount; ++j) {
            const SpectrumFigures figures = FiguresOf(ShownPower(average, j), plan.length, b.actualRate,
                                                      plan.window, 2.0 * 32768.0 * b.voltsPerCount[j]);
            EXPECT_TRUE(figures.found);
        }
    }
    EXPECT_EQ(before, allocations.load());
}

TEST(HalfBufferAllocationFaults, AFailedAllocationNeitherThrowsNorSpoilsTheNextHalfBuffer) {
    // Decimated, so that each trace makes three arrays; the published frame
    // and a paint copy them.
    int failures = 0;
    for (long long n = 0;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        RampRun a;
        ASSERT_TRUE(a.Start(15, 500000));
        FailAllocation(n);
        EXPECT_NO_THROW(a.Deliver());
        PlotFrame paint;
        EXPECT_NO_THROW(TakeFrame(a.state->exchange, paint));
        const bool failed = FailureWasReached();
        FailNothing();
        if (!failed) break;
        ++failures;

        EXPECT_TRUE(a.Deliver());
        ExpectWholeTraces(*a.state);
        TakeFrame(a.state->exchange, paint);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a.state->exchange.published.traces[i].meanPoints.size(), paint.traces[i].meanPoints.size());
            EXPECT_EQ(a.state->exchange.published.traces[i].bandPoints.size(), paint.traces[i].bandPoints.size());
        }
    }
    EXPECT_GE(failures, 4 * 3);
    std::printf("%d allocations of a half buffer and a paint failed in turn\n", failures);
}

}  // namespace
