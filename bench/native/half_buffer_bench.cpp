// The device thread's work for one worst-case half buffer (65,536 scans of
// four channels, decimation 64, 1,024 columns), measured side by side with
// one plain read pass over the same 512 KiB of samples. Prints both, their
// ratio, the share of the 32.768 ms that such a half buffer lasts, and the
// allocations per half buffer in the steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"
#include "acquisition/sample_source.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

// Counting replacements of the global allocation functions. Not inlined, so
// that the compiler does not pair a new expression with the free inside.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double kHalfBufferMicroseconds = 65536 / 2e6 * 1e6;

// One prepared worst-case acquisition with a noisy signal per channel.
struct WorstCase {
    WorstCase() {
        state->xAxis.map = &xMap;
        state->yAxis.map = &yMap;
        state->plotRect = PixelRect{44, 8, 1078, 276};
        state->channelMask = 15;
        state->rangeCode = kRangeBipolar10V;
        state->block.actualRate = 2e6;
        BuildChannelList(*state);
        std::int32_t readCount = 0;
        if (!PrepareAcquisition(*state, readCount)) std::abort();
        SampleBlock& b = state->block;
        std::uint32_t noise = 1;
        for (std::int32_t s = 0; s < b.scansPerHalf; ++s) {
            for (int j = 0; j < b.channelCount; ++j) {
                noise = noise * 1664525u + 1013904223u;
                const int ramp = (s * (j + 1) * 7) % 12000 - 6000;
                b.data[s * b.channelCount + j] = static_cast<std::int16_t>(ramp + (noise >> 24) - 128);
            }
        }
        OpenGate(state->exchange);
    }
    ~WorstCase() {
        CloseGate(state->exchange);
        ReleaseAcquisition(*state);
    }

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    LinearMap xMap{1.0f, 0.0f};
    LinearMap yMap{1.0f, 0.0f};
};

WorstCase& Shared() {
    static WorstCase worstCase;
    return worstCase;
}

// The samples are already in place: the device's copy is not ours to time.
void NoTransfer(AppState&) {}

void CountAllocations(benchmark::State& bench, std::uint64_t before) {
    bench.counters["allocs/half"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before) / static_cast<double>(bench.iterations()));
}

// The whole notification minus the transfer: gate, raw ranges, axes, four
// traces and the published frame.
void HalfBufferProcessing(benchmark::State& bench) {
    AppState& state = *Shared().state;
    bool whole = false;
    ProcessIfOpen(state, NoTransfer, whole);  // makes the arrays once
    const std::uint64_t before = allocations.load();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(ProcessIfOpen(state, NoTransfer, whole));
        benchmark::ClobberMemory();
    }
    CountAllocations(bench, before);
}

void PlainReadPass(benchmark::State& bench) {
    const SampleBlock& b = Shared().state->block;
    const std::int16_t* data = b.data;
    const std::int32_t count = b.scansPerHalf * b.channelCount;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(data);
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < count; ++i) sum += data[i];
        benchmark::DoNotOptimize(sum);
    }
}

// The parts of the processing, one by one.
void RawRangePass(benchmark::State& bench) {
    SampleBlock& b = Shared().state->block;
    for (auto _ : bench) {
        b.UpdateRawRanges();
        benchmark::ClobberMemory();
    }
}

void Publishing(benchmark::State& bench) {
    AppState& state = *Shared().state;
    for (auto _ : bench) {
        PublishFrame(state);
        benchmark::ClobberMemory();
    }
}

// The traces alone, through readers seen only as SampleSource: what the
// final ChannelReader saves.
class VirtualReader final : public SampleSource {
public:
    explicit VirtualReader(const SampleSource& inner) : inner(inner) {}
    float Get(std::int32_t row) const override { return inner.Get(row); }
    const SampleSource& inner;
};

void TracesThrough(benchmark::State& bench, bool viaInterface) {
    AppState& state = *Shared().state;
    SampleBlock& b = state.block;
    std::unique_ptr<VirtualReader> wrapped[kMaxChannels];
    SampleSource* own[kMaxChannels] = {};
    for (int i = 0; i < b.channelCount; ++i) {
        own[i] = state.traces[i].reader;
        wrapped[i] = std::make_unique<VirtualReader>(*own[i]);
        if (viaInterface) state.traces[i].reader = wrapped[i].get();
    }
    for (auto _ : bench) {
        for (int i = 0; i < b.channelCount; ++i) state.traces[i].Compute(b.columns, b.decimation);
        benchmark::ClobberMemory();
    }
    for (int i = 0; i < b.channelCount; ++i) state.traces[i].reader = own[i];
}

void TracesViaChannelReader(benchmark::State& bench) { TracesThrough(bench, false); }
void TracesViaSampleSource(benchmark::State& bench) { TracesThrough(bench, true); }

BENCHMARK(HalfBufferProcessing)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(PlainReadPass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(RawRangePass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(Publishing)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TracesViaChannelReader)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TracesViaSampleSource)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Keeps the median real time of each benchmark, in microseconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}  // plain text, also in a terminal
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& m = reporter.medians;
    const auto processing = m.find("HalfBufferProcessing");
    const auto readPass = m.find("PlainReadPass");
    if (processing != m.end() && readPass != m.end()) {
        std::printf("half buffer processing %.1f us, plain read pass %.1f us: ratio %.1f; "
                    "%.2f %% of the %.0f us that the half buffer lasts\n",
                    processing->second, readPass->second, processing->second / readPass->second,
                    100.0 * processing->second / kHalfBufferMicroseconds, kHalfBufferMicroseconds);
    }
    const auto reader = m.find("TracesViaChannelReader");
    const auto source = m.find("TracesViaSampleSource");
    if (reader != m.end() && source != m.end()) {
        std::printf("traces via ChannelReader %.1f us, via SampleSource %.1f us: ratio %.2f\n",
                    reader->second, source->second, source->second / reader->second);
    }
    return 0;
}
