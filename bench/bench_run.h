// The native benchmarks' acquisition: one prepared four-channel run with a
// noisy signal per channel, and the device thread's processing of its half
// buffers timed as the notification runs it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "acquisition_fixture.h"
#include "acquisition/sample_buffers.h"
#include "trigger/trigger_settings.h"

// A noisy signal per channel in the first `halves` halves of a buffer.
inline void FillSignal(std::int16_t* data, const SampleBlock& b, int halves) {
    std::uint32_t noise = 1;
    for (std::int32_t s = 0; s < halves * b.scansPerHalf; ++s) {
        for (int j = 0; j < b.channelCount; ++j) {
            noise = noise * 1664525u + 1013904223u;
            const int ramp = (s * (j + 1) * 7) % 12000 - 6000;
            data[s * b.channelCount + j] = static_cast<std::int16_t>(ramp + (noise >> 24) - 128);
        }
    }
}

// One prepared four-channel acquisition at the rate, with a noisy signal per
// channel; with the trigger, in both halves of the block, since the trigger
// keeps the previous half buffer in the first.
struct BenchRun : Acquisition {
    explicit BenchRun(double rate, const TriggerSettings& trigger = TriggerSettings{})
        : Acquisition(PixelRect{44, 8, 1078, 276}) {
        if (!Prepare(15, rate)) std::abort();
        // Every buffer that the block may go on in holds the signal, for
        // the steps that are timed without a transfer.
        const SampleBlock& b = state->block;
        signal.resize(static_cast<std::size_t>(2 * b.scansPerHalf) * b.channelCount);
        FillSignal(signal.data(), b, trigger.IsOn() ? 2 : 1);
        for (const SampleBufferSlot& slot : state->exchange.buffers.slots) {
            if (slot.samples) std::copy(signal.begin(), signal.end(), slot.samples);
        }
        WriteTriggerSettings(state->trigger, trigger);
        OpenGate(state->exchange);
    }
    // The samples are put in place before: the device's copy is not ours to time.
    bool DeliverInPlace() {
        return Deliver([](I16*) { return I16{0}; });
    }

    std::vector<std::int16_t> signal;  // both halves, as the transfers bring them
};

inline double HalfBufferMicroseconds(const BenchRun& acquisition) {
    const SampleBlock& b = acquisition.state->block;
    return b.scansPerHalf / b.actualRate * 1e6;
}

// What the device library's copy leaves: the half buffer where the
// transfer writes, in the caches. A picture hands its buffer over to the
// published frame, and the block goes on in another, which the next copy
// writes.
inline void CopyInHalfBuffer(const BenchRun& acquisition) {
    const SampleBlock& b = acquisition.state->block;
    const std::size_t half = static_cast<std::size_t>(b.scansPerHalf) * b.channelCount;
    const std::size_t at = static_cast<std::size_t>(b.incomingRow) * b.channelCount;
    std::memcpy(b.data + at, acquisition.signal.data() + at, half * sizeof(std::int16_t));
}

// The whole notification minus the transfer, half buffer after half buffer:
// gate, raw ranges, axes, traces, measurements and the published frame.
// The run has delivered once before, which made its arrays.
inline void TimeHalfBuffers(benchmark::State& bench, BenchRun& acquisition) {
    for (auto _ : bench) {
        bench.PauseTiming();
        CopyInHalfBuffer(acquisition);
        bench.ResumeTiming();
        benchmark::DoNotOptimize(acquisition.DeliverInPlace());
        benchmark::ClobberMemory();
    }
}
