// The core's start, half-buffer and stop paths under a counting allocator
// that can be told to fail: a start and a stop give back everything, a start
// whose allocation fails leaves the acquisition idle and holds nothing, and a
// half buffer whose allocation fails neither throws through the device
// library's callback nor spoils the next one; and a start's sample buffer
// holds silence, not what its memory held before, until the module's first
// half buffer is copied in. An executable of its own,
// because it replaces the global operator new and delete.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"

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

// A record of its own, with the maps the main dialog would make.
struct Acquisition {
    Acquisition() {
        state->xAxis.map = &xMap;
        state->yAxis.map = &yMap;
        state->plotRect = PixelRect{44, 8, 603, 260};
        state->rangeCode = kRangeBipolar10V;
    }
    ~Acquisition() { Stop(); }

    bool Start(std::uint32_t mask, double rate) {
        state->channelMask = mask;
        state->block.actualRate = rate;
        if (BuildChannelList(*state) == 0) return false;
        std::int32_t readCount = 0;
        // As the program's start: the user is told, then the start is undone.
        if (!PrepareAcquisition(*state, readCount)) {
            ReleaseAcquisition(*state);
            return false;
        }
        OpenGate(state->exchange);
        return true;
    }
    // A half buffer of a ramp that differs from entry to entry.
    bool Deliver() {
        bool whole = false;
        delivering = state.get();
        return HandleHalfBuffer(*state, Ramp, whole);
    }
    void Stop() {
        CloseGate(state->exchange);
        ReleaseAcquisition(*state);
    }

    static I16 DASK_CALL Ramp(U16, I16* buffer) {
        const SampleBlock& b = delivering->block;
        for (std::int32_t i = 0; i < b.scansPerHalf * b.channelCount; ++i) {
            buffer[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
        }
        return 0;
    }
    static I16 DASK_CALL NoTransfer(U16, I16*) { return 0; }
    static inline const AppState* delivering = nullptr;  // the record Ramp fills

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    LinearMap xMap{1.0f, 0.0f};
    LinearMap yMap{1.0f, 0.0f};
};

void ExpectIdle(const AppState& state) {
    EXPECT_EQ(0, state.block.channelCount);
    EXPECT_EQ(nullptr, state.block.data);
    for (const ChannelTrace& t : state.traces) {
        EXPECT_EQ(nullptr, t.reader);
        EXPECT_TRUE(t.meanPoints.empty() && t.envelopePoints.empty() && t.bandPoints.empty());
    }
}

void ExpectWholeTraces(const AppState& state) {
    for (int i = 0; i < state.block.channelCount; ++i) {
        const ChannelTrace& t = state.traces[i];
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
        Acquisition a;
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
    Acquisition a;
    ASSERT_TRUE(a.Start(15, 100000));
    const SampleBlock& b = a.state->block;
    std::int32_t loud = 0;
    for (std::int32_t i = 0; i < 2 * b.scansPerHalf * b.channelCount; ++i) loud += b.data[i] != 0;
    EXPECT_EQ(0, loud);

    bool whole = false;
    ASSERT_TRUE(HandleHalfBuffer(*a.state, Acquisition::NoTransfer, whole));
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
            Acquisition a;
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
    Acquisition a;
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

TEST(HalfBufferAllocationFaults, AFailedAllocationNeitherThrowsNorSpoilsTheNextHalfBuffer) {
    // Decimated, so that each trace makes three arrays; the published frame
    // and a paint copy them.
    int failures = 0;
    for (long long n = 0;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        Acquisition a;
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
            EXPECT_EQ(a.state->traces[i].meanPoints.size(), paint.traces[i].meanPoints.size());
            EXPECT_EQ(a.state->traces[i].bandPoints.size(), paint.traces[i].bandPoints.size());
        }
    }
    EXPECT_GE(failures, 4 * 3);
    std::printf("%d allocations of a half buffer and a paint failed in turn\n", failures);
}

}  // namespace
