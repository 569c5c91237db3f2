// Times the spectrum of one picture at its largest: 65,536 scans of four
// channels through a Blackman-Harris plan, folded into a 16-picture
// average, with each channel's figures. Two baselines run in the same
// process: KissFFT's four-lane transform of those scans on its own, and
// the device thread's processing of the same 2 MS/s half buffer. main
// prints the ratios and what the picture costs as a share of one core's
// time between two half buffers, set against kLimitShare, the part of the
// window thread's time that a spectrum can have while painting keeps up.
// The device thread is the baseline because it never touches a spectrum:
// the window's thread makes one when it paints.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_run.h"
#include "kiss_fftr.h"
#include "median_reporter.h"
#include "spectrum/spectrum_average.h"
#include "spectrum/spectrum_figures.h"
#include "spectrum/spectrum_plan.h"

namespace {

constexpr std::int32_t kAveraged = 16;
constexpr double kLimitShare = 15.0;  // % of one core's time between two half buffers

BenchRun& WorstCase() {
    static BenchRun run(2e6);
    return run;
}

struct Spectrum {
    SpectrumPlan plan;
    SpectrumAverage average;
    SpectrumFigures figures[kMaxChannels];
};

// One picture's spectrum as a paint makes it: every channel's power, the
// fold into the average and the figures of what is shown.
void Picture(Spectrum& spectrum, const SampleBlock& b, const std::int16_t* scans) {
    TransformSpectrumPicture(spectrum.plan, spectrum.average, scans, b.channelCount, b.voltsPerCount);
    for (int j = 0; j < b.channelCount; ++j) {
        spectrum.figures[j] = FiguresOf(ShownPower(spectrum.average, j), spectrum.plan.length, b.actualRate,
                                        spectrum.plan.window, 2.0 * 32768.0 * b.voltsPerCount[j]);
    }
}

void SpectrumPicture(benchmark::State& bench) {
    const BenchRun& run = WorstCase();
    const SampleBlock& b = run.state->block;
    const SpectrumSpan span = ChooseSpectrumSpan(b.scansPerHalf, -1);
    Spectrum spectrum;
    if (!MakeSpectrumPlan(spectrum.plan, span.length, SpectrumWindow::BlackmanHarris)) std::abort();
    PrepareSpectrumAverage(spectrum.average, b.channelCount, BinCount(spectrum.plan), kAveraged, false);
    const std::int16_t* scans = run.signal.data() + static_cast<std::size_t>(span.first) * b.channelCount;
    for (int picture = 0; picture < kAveraged; ++picture) Picture(spectrum, b, scans);  // a full average
    for (auto _ : bench) {
        Picture(spectrum, b, scans);
        benchmark::DoNotOptimize(spectrum.figures);
        benchmark::ClobberMemory();
    }
}

// KissFFT alone: its real-input transform of the four channels at once, a
// lane each, of floats ready in place.
void BareTransforms(benchmark::State& bench) {
    const BenchRun& run = WorstCase();
    const SampleBlock& b = run.state->block;
    const std::int32_t length = b.scansPerHalf;
    // KissFFT's own allocations are aligned for its lanes.
    kiss_fftr_cfg config = kiss_fftr_alloc(length, 0, nullptr, nullptr);
    auto* input = static_cast<float*>(KISS_FFT_MALLOC(sizeof(kiss_fft_scalar) * length));
    auto* output = static_cast<kiss_fft_cpx*>(KISS_FFT_MALLOC(sizeof(kiss_fft_cpx) * (length / 2 + 1)));
    for (std::int32_t n = 0; n < length; ++n) {
        for (int lane = 0; lane < kSpectrumLanes; ++lane)
            input[kSpectrumLanes * n + lane] = lane < b.channelCount ? run.signal[n * b.channelCount + lane] : 0.0f;
    }
    for (auto _ : bench) {
        kiss_fftr(config, reinterpret_cast<const kiss_fft_scalar*>(input), output);
        benchmark::DoNotOptimize(output);
        benchmark::ClobberMemory();
    }
    KISS_FFT_FREE(output);
    KISS_FFT_FREE(input);
    kiss_fftr_free(config);
}

void HalfBufferProcessing(benchmark::State& bench) {
    BenchRun& run = WorstCase();
    run.DeliverInPlace();  // makes the arrays once
    TimeHalfBuffers(bench, run);
}

BENCHMARK(SpectrumPicture)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BareTransforms)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(HalfBufferProcessing)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, double> m = RunForMedians(argc, argv);
    const auto picture = m.find("SpectrumPicture");
    const auto bare = m.find("BareTransforms");
    const auto processing = m.find("HalfBufferProcessing");
    if (picture == m.end() || bare == m.end() || processing == m.end()) return 0;
    const double period = HalfBufferMicroseconds(WorstCase());
    const double share = 100.0 * picture->second / period;
    const bool withinLimit = share <= kLimitShare;
    const char* figure = "spectrum of a 2 MS/s half buffer, 4 x 65,536, Blackman-Harris, averaged over 16";
    std::printf("%s %.1f us: %.2f x KissFFT's bare transforms (%.1f us), %.2f x the time processing (%.1f us); "
                "%.2f %% of the %.0f us that the half buffer lasts, %s the limit of %.0f %%\n",
                figure, picture->second, picture->second / bare->second, bare->second,
                picture->second / processing->second, processing->second, share, period,
                withinLimit ? "within" : "over", kLimitShare);
    // One line each for the summary that scripts/bench collects: figure |
    // time | baseline | ratio | share.
    std::printf("table: %s (limit %.0f %%) | %.1f us | KissFFT's bare transforms of the same 4 x 65,536 %.1f us | "
                "%.2f | %.2f %% (%s)\n",
                figure, kLimitShare, picture->second, bare->second, picture->second / bare->second, share,
                withinLimit ? "within" : "over");
    std::printf("table: %s | %.1f us | the time processing of the same half buffer %.1f us | %.2f | %.2f %%\n", figure,
                picture->second, processing->second, picture->second / processing->second, share);
    return 0;
}
