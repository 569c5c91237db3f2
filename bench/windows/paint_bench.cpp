// The plot's worst-case paints into a real window, beside a plain fill and
// copy of the back buffer in the same run, and what they allow at 2 MS/s.
#include <windows.h>
#include <gdiplus.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "acquisition/app_state.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"
#include "plot/paint_plot.h"
#include "plot/plot_layout.h"

namespace {

// The plot control of the main dialog at 96 DPI.
constexpr int kWidth = 613;
constexpr int kHeight = 284;

const char* const kFillAndCopy = "FillAndCopy";
const char* const kPaints[] = {"PaintEnvelopesBandsMeans/DibSection", "PaintEnvelopesBandsMeans/CompatibleBitmap",
                               "PaintMeanLines/DibSection", "PaintMeanLines/CompatibleBitmap"};

LinearMap xMap(1.0f, 0.0f);
LinearMap yMap(1.0f, 0.0f);

HWND window = nullptr;

HWND MakeWindow() {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
    SetWindowPos(w, HWND_TOP, 0, 0, kWidth, kHeight, SWP_SHOWWINDOW);
    return w;
}

// All four channels at the given rate, each a full-scale sine of its own
// frequency with noise, so that envelopes and bands cover much of the area.
void PrepareSines(double rate) {
    for (ChannelTrace& trace : appState.traces) trace.ReleaseDrawingObjects();
    ReleaseAcquisition(appState);
    appState.channelMask = 15;
    appState.rangeCode = kRangeBipolar10V;
    appState.block.actualRate = rate;
    BuildChannelList(appState);
    std::int32_t readCount = 0;
    PrepareAcquisition(appState, readCount);
    SampleBlock& block = appState.block;
    for (int i = 0; i < block.channelCount; ++i) appState.traces[i].SetColour(block.channels[i]);

    std::uint32_t noise = 12345;
    for (std::int32_t s = 0; s < block.scansPerHalf; ++s) {
        for (int j = 0; j < block.channelCount; ++j) {
            noise = noise * 1664525u + 1013904223u;
            const double phase = 6.283185307179586 * (j + 1) * s / block.scansPerHalf;
            const double counts = 30000.0 * std::sin(phase) + static_cast<int>(noise >> 22) - 512;
            block.data[s * block.channelCount + j] = static_cast<std::int16_t>(std::lround(counts));
        }
    }
    ProcessHalfBuffer(appState);
    PublishFrame(appState);
}

void Paint(benchmark::State& state, double rate, BackBuffer form) {
    PrepareSines(rate);
    HDC target = GetDC(window);
    DeleteObject(appState.backBitmap);
    appState.backBitmap = nullptr;
    const PlotLayout layout;
    PaintPlotWithLayout(target, layout, form);  // the first paint makes the back buffer
    for (auto _ : state) {
        PaintPlotWithLayout(target, layout, form);
        GdiFlush();
    }
    ReleaseDC(window, target);
}

// 2 MS/s: 1,024 columns of 64 scans, envelope, band and mean of 4 channels.
void PaintEnvelopesBandsMeans(benchmark::State& state, BackBuffer form) { Paint(state, 2000000.0, form); }

// 20,000 Sa/s: 1,792 columns of one scan, mean lines only.
void PaintMeanLines(benchmark::State& state, BackBuffer form) { Paint(state, 20000.0, form); }

// What any paint through the back buffer costs at least: the background
// fills and the block copy to the window.
void FillAndCopy(benchmark::State& state) {
    HDC target = GetDC(window);
    if (!appState.backBitmap) appState.backBitmap = CreateCompatibleBitmap(target, kWidth, kHeight);
    const RECT client = {0, 0, kWidth, kHeight};
    const PixelRect& p = appState.plotRect;
    const RECT data = {p.left, p.top, p.right, p.bottom};
    for (auto _ : state) {
        HDC memory = CreateCompatibleDC(target);
        HGDIOBJ previous = SelectObject(memory, appState.backBitmap);
        FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
        FillRect(memory, &data, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        BitBlt(target, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        GdiFlush();
    }
    ReleaseDC(window, target);
}

BENCHMARK(FillAndCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PaintEnvelopesBandsMeans, DibSection, BackBuffer::DibSection)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PaintEnvelopesBandsMeans, CompatibleBitmap, BackBuffer::CompatibleBitmap)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PaintMeanLines, DibSection, BackBuffer::DibSection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PaintMeanLines, CompatibleBitmap, BackBuffer::CompatibleBitmap)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real time per paint for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for them.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            if (run.iterations > 0) seconds[run.run_name.function_name] = run.real_accumulated_time / run.iterations;
        }
    }
    std::map<std::string, double> seconds;
};

void PrintRatios(const std::map<std::string, double>& seconds) {
    const auto find = [&seconds](const char* name) {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second;
    };
    const double baseline = find(kFillAndCopy);
    // At 2 MS/s a half buffer of 65,536 scans, and with it a repaint request,
    // arrives every 32.768 ms.
    const double halfBuffer = 65536.0 / 2000000.0;
    for (const char* name : kPaints) {
        const double paint = find(name);
        if (paint <= 0.0 || baseline <= 0.0) continue;
        std::printf("%s: %.2f ms a paint, %.1f x the fill and copy (%.3f ms): at most %.0f paints a second, "
                    "against %.1f half buffers a second at 2 MS/s\n",
                    name, paint * 1e3, paint / baseline, baseline * 1e3, 1.0 / paint, 1.0 / halfBuffer);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&appState.gdiplusToken, &input, nullptr);
    window = MakeWindow();
    appState.plotWindow = window;
    appState.plotRect = DataAreaOf(kWidth, kHeight, PlotLayout{});
    appState.xAxis.map = &xMap;
    appState.yAxis.map = &yMap;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter.seconds);

    for (ChannelTrace& trace : appState.traces) trace.ReleaseDrawingObjects();
    ReleaseAcquisition(appState);
    DeleteObject(appState.backBitmap);
    DestroyWindow(window);
    Gdiplus::GdiplusShutdown(appState.gdiplusToken);
    benchmark::Shutdown();
    return 0;
}
