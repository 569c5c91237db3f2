// What the simulated module's acquisition thread spends on one worst-case
// half buffer (65,536 scans of four noisy channels at 2,000,000 Sa/s),
// measured side by side with one plain write pass over the same 512 KiB.
// Prints both, their ratio and the share of the 32.768 ms that the half
// buffer lasts: the thread shares the machine's cores with the program.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "median_reporter.h"
#include "signal_generator.h"
#include "sim_config.h"

namespace {

constexpr int kScans = 65536;
constexpr int kEntries = 4;
constexpr double kRate = 2e6;
constexpr double kHalfBufferMicroseconds = kScans / kRate * 1e6;

void ProducerHalfBuffer(benchmark::State& bench) {
    const SimConfig defaults;
    const U16 channels[kEntries] = {0, 1, 2, 3};
    const U16 ranges[kEntries] = {1, 1, 1, 1};
    SignalGenerator generator(defaults.signals, kEntries, channels, ranges, kRate);
    std::vector<I16> half(kScans * kEntries);
    for (auto _ : bench) {
        generator.Fill(half.data(), kScans);
        benchmark::ClobberMemory();
    }
}

void PlainWritePass(benchmark::State& bench) {
    std::vector<I16> half(kScans * kEntries);
    std::int16_t value = 0;
    for (auto _ : bench) {
        I16* out = half.data();
        benchmark::DoNotOptimize(out);
        for (std::size_t i = 0; i < half.size(); ++i) out[i] = value++;
        benchmark::ClobberMemory();
    }
}

BENCHMARK(ProducerHalfBuffer)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(PlainWritePass)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, double> medians = RunForMedians(argc, argv);
    const auto producer = medians.find("ProducerHalfBuffer");
    const auto plain = medians.find("PlainWritePass");
    if (producer != medians.end() && plain != medians.end()) {
        std::printf("simulated half buffer %.1f us, plain write pass %.1f us: ratio %.1f; "
                    "%.2f %% of the %.0f us that the half buffer lasts\n",
                    producer->second, plain->second, producer->second / plain->second,
                    100.0 * producer->second / kHalfBufferMicroseconds, kHalfBufferMicroseconds);
    }
    return 0;
}
