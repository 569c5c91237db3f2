// The device thread's work for one worst-case half buffer (65,536 scans of
// four channels, decimation 64, 1,024 columns) and for one of the 20,000 Sa/s
// plan (1,792 scans, decimation 1), each measured side by side with one
// vectorised read pass over a sample block of the same size that is not in
// the caches: as fast as the memory gives such a block up; and the worst
// case again with the trigger on, beside it with the trigger off; and the
// steps after the transfer with the measurements beside the picture's steps
// alone, and the crossing search of the measurements' own pass. Prints
// each, its ratio to the read pass, its share of the time that such a half
// buffer lasts, and the allocations per half buffer in the steady state. The
// processing itself finds its samples in the caches, where the device
// library's copy has just put them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "acquisition_fixture.h"
#include "bench_run.h"
#include "measure/channel_measurements.h"
#include "acquisition/sample_buffers.h"
#include "trigger/trigger_settings.h"
#include "median_reporter.h"
#include "traces/channel_trace.h"
#include "traces/sample_source.h"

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

BenchRun& Shared() {
    static BenchRun worstCase(2e6);
    return worstCase;
}

// CH0 rises through 0 V every 1,714 scans or so: a crossing lies a few
// hundred scans back from where the search begins. A level that the signal
// never reaches makes the search read every sample it may, and then shows
// the newest half buffer (Auto).
BenchRun& TriggeredWorstCase() {
    static BenchRun triggered(2e6, TriggerSettings{0, TriggerEdge::Rising, TriggerMode::Auto, 0.0});
    return triggered;
}
BenchRun& NeverTriggered() {
    // +10 V: the full scale, which the signal never reaches.
    static BenchRun searched(2e6, TriggerSettings{0, TriggerEdge::Rising, TriggerMode::Auto, 10.0});
    return searched;
}

BenchRun& TwentyKilosamples() {
    static BenchRun plan(2e4);
    return plan;
}

void CountAllocations(benchmark::State& bench, std::uint64_t before) {
    bench.counters["allocs/half"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before) / static_cast<double>(bench.iterations()));
}

// The whole notification minus the transfer: gate, raw ranges, axes, four
// traces and the published frame.
void Process(benchmark::State& bench, BenchRun& acquisition) {
    acquisition.DeliverInPlace();  // makes the arrays once
    const std::uint64_t before = allocations.load();
    TimeHalfBuffers(bench, acquisition);
    CountAllocations(bench, before);
}

void HalfBufferProcessing(benchmark::State& bench) { Process(bench, Shared()); }

// The same with no free buffer to hand the block's over for: the processing
// keeps writing one buffer and publishes its pictures without their scans,
// as it did before frames carried them.
void ProcessWithoutScans(benchmark::State& bench, BenchRun& acquisition) {
    SampleBufferStore& store = acquisition.state->exchange.buffers;
    bool taken[kSampleBufferSlots] = {};
    const auto takeFree = [&](bool take) {
        const std::lock_guard<std::mutex> hold(store.lock);
        for (int i = 0; i < kSampleBufferSlots; ++i) {
            SampleBufferSlot& slot = store.slots[i];
            if (take) taken[i] = slot.samples != nullptr && slot.users == 0 && !slot.inBlock;
            if (taken[i]) slot.inBlock = take;
        }
    };
    takeFree(true);
    Process(bench, acquisition);
    takeFree(false);
}

void HalfBufferProcessingWithoutScans(benchmark::State& bench) { ProcessWithoutScans(bench, Shared()); }
void TriggeredProcessingWithoutScans(benchmark::State& bench) { ProcessWithoutScans(bench, TriggeredWorstCase()); }
void TriggeredProcessing(benchmark::State& bench) { Process(bench, TriggeredWorstCase()); }
void UntriggeredSearchProcessing(benchmark::State& bench) { Process(bench, NeverTriggered()); }
void TwentyKilosampleProcessing(benchmark::State& bench) { Process(bench, TwentyKilosamples()); }

// Blocks of one half buffer's samples side by side in memory well beyond the
// caches' size; each pass reads the next one, so none is in a cache when its
// turn comes.
constexpr std::size_t kColdBytes = std::size_t{256} << 20;

// The least work that reads every sample: the largest count, sixteen bytes
// at a time in four independent lanes.
std::int16_t LargestCount(const std::int16_t* data, std::size_t count) {
    std::int16_t largest = -32768;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i most[4];
    for (__m128i& m : most) m = _mm_set1_epi16(-32768);
    for (; i + 32 <= count; i += 32) {
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 8 * k));
            most[k] = _mm_max_epi16(most[k], v);
        }
    }
    alignas(16) std::int16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                    _mm_max_epi16(_mm_max_epi16(most[0], most[1]), _mm_max_epi16(most[2], most[3])));
    for (std::int16_t v : lanes) largest = v > largest ? v : largest;
#endif
    for (; i < count; ++i) largest = data[i] > largest ? data[i] : largest;
    return largest;
}

void ColdReadPass(benchmark::State& bench, const BenchRun& acquisition) {
    const SampleBlock& b = acquisition.state->block;
    const std::size_t count = static_cast<std::size_t>(b.scansPerHalf) * b.channelCount;
    const std::size_t blocks = kColdBytes / (count * sizeof(std::int16_t));
    std::vector<std::int16_t> memory(blocks * count, 1);
    std::size_t next = 0;
    for (auto _ : bench) {
        const std::int16_t* data = memory.data() + next * count;
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(LargestCount(data, count));
        next = (next + 1) % blocks;
    }
}

void PlainReadPass(benchmark::State& bench) { ColdReadPass(bench, Shared()); }
void TwentyKilosampleReadPass(benchmark::State& bench) { ColdReadPass(bench, TwentyKilosamples()); }

// The parts of the processing, one by one.
void RawRangePass(benchmark::State& bench) {
    SampleBlock& b = Shared().state->block;
    for (auto _ : bench) {
        b.UpdateRawRanges();
        benchmark::ClobberMemory();
    }
}

// The processing after the transfer with its measurements, and the
// picture's steps alone: what the measurements add.
void ProcessingSteps(benchmark::State& bench, bool (*steps)(AppState&)) {
    AppState& state = *Shared().state;
    steps(state);  // makes the arrays once
    for (auto _ : bench) {
        benchmark::DoNotOptimize(steps(state));
        benchmark::ClobberMemory();
    }
}

void WithMeasurements(benchmark::State& bench) { ProcessingSteps(bench, ProcessHalfBuffer); }
void WithoutMeasurements(benchmark::State& bench) { ProcessingSteps(bench, ProcessPicture); }

void MeasurementPass(benchmark::State& bench) {
    SampleBlock& b = Shared().state->block;
    ChannelMeasurements m[kMaxChannels];
    for (auto _ : bench) {
        MeasureChannels(b.data, b.scansPerHalf, b.channelCount, m);
        benchmark::DoNotOptimize(m);
        benchmark::ClobberMemory();
    }
}

// The second step of the measurements' own pass alone, the search for the
// crossings over every sample of the half buffer, as MeasureChannels takes
// it where the traces are summed in floats; along the traces' columns the
// processing reads only the columns that reach both sides of the band.
void CrossingPass(benchmark::State& bench) {
    SampleBlock& b = Shared().state->block;
    ChannelMeasurements m[kMaxChannels];
    MeasureChannels(b.Shown(), b.scansPerHalf, b.channelCount, m);
    for (auto _ : bench) {
        MeasureCrossings(b.Shown(), b.scansPerHalf, b.channelCount, m);
        benchmark::DoNotOptimize(m);
        benchmark::ClobberMemory();
    }
}

void PublishingWith(benchmark::State& bench, void (*publish)(AppState&)) {
    AppState& state = *Shared().state;
    // With the points of a half buffer, whichever benchmark ran before.
    Shared().DeliverInPlace();
    for (auto _ : bench) {
        publish(state);
        benchmark::ClobberMemory();
    }
}

void Publishing(benchmark::State& bench) { PublishingWith(bench, PublishFrame); }
void PublishingWithScans(benchmark::State& bench) { PublishingWith(bench, PublishFrameWithScans); }

// The traces alone: all four at once from the counts as integers, as the
// processing computes them; one by one in floats from the counts that the
// readers hand over; and one by one through readers seen only as
// SampleSource.
class VirtualReader final : public SampleSource {
public:
    explicit VirtualReader(const SampleSource& inner) : inner(inner) {}
    float Get(std::int32_t row) const override { return inner.Get(row); }
    const SampleSource& inner;
};

enum class TracesBy { Integers, Floats, Interface };

void TracesThrough(benchmark::State& bench, TracesBy by) {
    AppState& state = *Shared().state;
    SampleBlock& b = state.block;
    std::unique_ptr<VirtualReader> wrapped[kMaxChannels];
    SampleSource* own[kMaxChannels] = {};
    for (int i = 0; i < b.channelCount; ++i) {
        own[i] = state.traces[i].reader;
        wrapped[i] = std::make_unique<VirtualReader>(*own[i]);
        if (by == TracesBy::Interface) state.traces[i].reader = wrapped[i].get();
    }
    for (auto _ : bench) {
        if (by == TracesBy::Integers) {
            ComputeTraces(state.traces, b.channelCount, b.columns, b.decimation);
        } else {
            for (int i = 0; i < b.channelCount; ++i) state.traces[i].Compute(b.columns, b.decimation);
        }
        benchmark::ClobberMemory();
    }
    for (int i = 0; i < b.channelCount; ++i) state.traces[i].reader = own[i];
}

void TracesInIntegers(benchmark::State& bench) { TracesThrough(bench, TracesBy::Integers); }
void TracesInFloats(benchmark::State& bench) { TracesThrough(bench, TracesBy::Floats); }
void TracesViaSampleSource(benchmark::State& bench) { TracesThrough(bench, TracesBy::Interface); }

BENCHMARK(HalfBufferProcessing)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(HalfBufferProcessingWithoutScans)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TriggeredProcessing)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TriggeredProcessingWithoutScans)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(UntriggeredSearchProcessing)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(PlainReadPass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TwentyKilosampleProcessing)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TwentyKilosampleReadPass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
// More repetitions for the measurements' cost, a difference of two figures
// that a loaded machine's moments would otherwise swing.
BENCHMARK(WithMeasurements)->Unit(benchmark::kMicrosecond)->Repetitions(15);
BENCHMARK(WithoutMeasurements)->Unit(benchmark::kMicrosecond)->Repetitions(15);
BENCHMARK(RawRangePass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(MeasurementPass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(CrossingPass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(Publishing)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(PublishingWithScans)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TracesInIntegers)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TracesInFloats)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TracesViaSampleSource)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, double> m = RunForMedians(argc, argv);
    // One line each, and a "table:" line for the summary that scripts/bench
    // collects: figure | time | baseline | ratio | share.
    const auto compare = [&m](const char* name, const char* baseline, const char* figure, const char* readPass,
                              double periodMicroseconds) {
        const auto processing = m.find(name);
        const auto read = m.find(baseline);
        if (processing == m.end() || read == m.end()) return;
        std::printf("%s %.1f us, %s %.1f us: ratio %.1f; %.2f %% of the %.0f us that the half buffer lasts\n",
                    figure, processing->second, readPass, read->second, processing->second / read->second,
                    100.0 * processing->second / periodMicroseconds, periodMicroseconds);
        std::printf("table: %s | %.1f us | %s %.1f us | %.1f | %.2f %%\n", figure, processing->second, readPass,
                    read->second, processing->second / read->second, 100.0 * processing->second / periodMicroseconds);
    };
    compare("HalfBufferProcessing", "PlainReadPass", "half buffer processing at 2 MS/s",
            "vectorised read pass over 512 KiB not in cache", HalfBufferMicroseconds(Shared()));
    compare("TwentyKilosampleProcessing", "TwentyKilosampleReadPass", "half buffer processing at 20,000 Sa/s",
            "vectorised read pass over 14 KiB not in cache", HalfBufferMicroseconds(TwentyKilosamples()));
    // The picture's steps alone (raw ranges, axes, traces), without the
    // measurements, the gate and the publishing.
    compare("WithoutMeasurements", "PlainReadPass", "picture processing at 2 MS/s",
            "vectorised read pass over 512 KiB not in cache", HalfBufferMicroseconds(Shared()));
    const auto with = m.find("WithMeasurements");
    const auto without = m.find("WithoutMeasurements");
    if (with != m.end() && without != m.end()) {
        std::printf("processing at 2 MS/s with measurements %.1f us, without %.1f us: they add %.1f %%\n",
                    with->second, without->second, 100.0 * (with->second / without->second - 1.0));
        std::printf("table: processing at 2 MS/s with measurements | %.1f us | without %.1f us | %.2f | %.2f %%\n",
                    with->second, without->second, with->second / without->second,
                    100.0 * with->second / HalfBufferMicroseconds(Shared()));
    }
    // The crossing search of the measurements' own pass, beside the processing without them.
    const auto crossings = m.find("CrossingPass");
    const auto measurements = m.find("MeasurementPass");
    if (crossings != m.end() && measurements != m.end() && without != m.end()) {
        std::printf("crossing search at 2 MS/s %.1f us, the whole measurement pass %.1f us, processing without "
                    "measurements %.1f us: the search alone %.1f %% of it\n",
                    crossings->second, measurements->second, without->second,
                    100.0 * crossings->second / without->second);
    }
    // What handing each picture's scans to painting costs the processing.
    const auto handOver = [&m](const char* name, const char* without, const char* figure) {
        const auto with = m.find(name);
        const auto none = m.find(without);
        if (with == m.end() || none == m.end()) return;
        std::printf("%s %.1f us, without handing over its scans %.1f us: %+.1f %%\n", figure, with->second,
                    none->second, 100.0 * (with->second / none->second - 1.0));
        std::printf("table: %s | %.1f us | without handing over its scans %.1f us | %.2f | %.2f %%\n", figure,
                    with->second, none->second, with->second / none->second,
                    100.0 * with->second / HalfBufferMicroseconds(Shared()));
    };
    handOver("HalfBufferProcessing", "HalfBufferProcessingWithoutScans", "half buffer processing at 2 MS/s");
    handOver("TriggeredProcessing", "TriggeredProcessingWithoutScans",
             "half buffer processing at 2 MS/s, trigger on, a crossing");
    const auto publishing = m.find("Publishing");
    const auto publishingScans = m.find("PublishingWithScans");
    if (publishing != m.end() && publishingScans != m.end()) {
        std::printf("publishing at 2 MS/s %.1f us with the scans handed over, %.1f us without\n",
                    publishingScans->second, publishing->second);
    }
    // The trigger's cost: the same half buffer with the trigger on beside it
    // with the trigger off.
    const auto triggered = [&m](const char* name, const char* figure) {
        const auto on = m.find(name);
        const auto off = m.find("HalfBufferProcessing");
        if (on == m.end() || off == m.end()) return;
        std::printf("%s %.1f us, trigger off %.1f us: %+.1f %%\n", figure, on->second, off->second,
                    100.0 * (on->second / off->second - 1.0));
        std::printf("table: %s | %.1f us | trigger off %.1f us | %.2f | %.2f %%\n", figure, on->second, off->second,
                    on->second / off->second, 100.0 * on->second / HalfBufferMicroseconds(Shared()));
    };
    triggered("TriggeredProcessing", "half buffer processing at 2 MS/s, trigger on, a crossing");
    triggered("UntriggeredSearchProcessing", "half buffer processing at 2 MS/s, trigger on, no crossing");
    // The limit: the whole notification at 2 MS/s, with the trigger on and
    // the measurements, the longer of its two searches, within a share of
    // the half buffer's period, beside the least that reading it takes.
    constexpr double kLimitShare = 0.25;  // % of the period
    const auto found = m.find("TriggeredProcessing");
    const auto searched = m.find("UntriggeredSearchProcessing");
    const auto read = m.find("PlainReadPass");
    if (found != m.end() && searched != m.end() && read != m.end()) {
        const double whole = std::max(found->second, searched->second);
        const double share = 100.0 * whole / HalfBufferMicroseconds(Shared());
        const bool withinLimit = share <= kLimitShare;
        std::printf("whole notification at 2 MS/s, trigger on, with measurements %.1f us: %.2f %% of the period, "
                    "%s the limit of %.2f %%\n",
                    whole, share, withinLimit ? "within" : "over", kLimitShare);
        std::printf("table: whole notification at 2 MS/s, trigger on, with measurements (limit %.2f %%) | %.1f us | "
                    "vectorised read pass over 512 KiB not in cache %.1f us | %.1f | %.2f %% (%s)\n",
                    kLimitShare, whole, read->second, whole / read->second, share,
                    withinLimit ? "within" : "over");
    }
    const auto integers = m.find("TracesInIntegers");
    const auto floats = m.find("TracesInFloats");
    const auto source = m.find("TracesViaSampleSource");
    if (integers != m.end() && floats != m.end() && source != m.end()) {
        std::printf("traces at 2 MS/s: in integers %.1f us, in floats %.1f us (%.2f x), via SampleSource %.1f us "
                    "(%.2f x)\n",
                    integers->second, floats->second, floats->second / integers->second, source->second,
                    source->second / integers->second);        std::printf("table: traces at 2 MS/s in integers | %.1f us | the same in floats %.1f us | %.2f x faster | "
                    "%.2f %%\n",
                    integers->second, floats->second, floats->second / integers->second,
                    100.0 * integers->second / HalfBufferMicroseconds(Shared()));
    }
    return 0;
}
