// The plot's worst-case paints into a real window, beside a plain fill and
// copy of the back buffer in the same run, and what they allow at 2 MS/s.
// Each paint is measured in both forms (paint_plot_win.h): the mean lines on a
// DIB section's rows, as the program paints, and everything through the
// device context. Each layer of the traces is also measured alone on
// graphics objects made four ways, to show where the drawing library spends
// a paint's time: fills are cheapest through a device context, lines on a
// bitmap's rows. A zoomed paint, whose traces are computed at paint time
// from the frame's scans, is measured beside the unzoomed paint of the same
// frame on a wide plot, and its computation alone.
#include <windows.h>
#include <gdiplus.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "paint_fixture_win.h"
#include "plot/gdi_holders_win.h"
#include "plot/paint_plot_win.h"
#include "plot/top_down_bitmap_win.h"
#include "plot/plot_layout.h"
#include "plot/zoomed_frame.h"

namespace {

constexpr int kWidth = kPlotWidth;
constexpr int kHeight = kPlotHeight;

const char* const kFillAndCopy = "FillAndCopy";

// A paint as the program makes it, and the form it is compared with.
struct PaintFigure {
    const char* name;
    const char* baseline;
    double halfBufferSeconds;  // how long the half buffer it shows lasts
};
// 2 MS/s: 65,536 scans; 20,000 Sa/s: 1,792 scans.
const PaintFigure kPaints[] = {
    {"PaintEnvelopesBandsMeans/DibSection", "PaintEnvelopesBandsMeans/CompatibleBitmap", 65536 / 2e6},
    {"PaintEnvelopesBandsMeans/CompatibleBitmap", nullptr, 65536 / 2e6},
    {"PaintMeanLines/DibSection", "PaintMeanLines/CompatibleBitmap", 1792 / 2e4},
    {"PaintMeanLines/CompatibleBitmap", nullptr, 1792 / 2e4},
};

// The zoomed paint's worst case: a data area of 1,920 pixels.
constexpr int kWideDataWidth = 1920;
const PlotLayout kWideLayout;
const int kWideWidth = kWideDataWidth + kWideLayout.marginLeft + kWideLayout.marginRight;

// The zoomed paint against the unzoomed paint of the same frame, at 2 MS/s,
// and the zoom's own work, which may take 2 ms of a paint.
struct ZoomFigure {
    const char* name;
    const char* baseline;
    bool zoomsWorkAlone;
};
const ZoomFigure kZoomFigures[] = {
    {"PaintWideZoomedX2", "PaintWideWhole", false},
    {"ZoomedTracesX2", "PaintWideWhole", true},
};
constexpr double kZoomsWorkLimit = 2e-3;

// The benchmark's own state and paint record, made once the drawing library
// runs; the window is the paint's target, as the plot control is the
// program's.
PaintFixture* fixture = nullptr;
HWND window = nullptr;
HWND wideWindow = nullptr;

HWND MakeWindow(int width = kWidth) {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, width, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
    SetWindowPos(w, HWND_TOP, 0, 0, width, kHeight, SWP_SHOWWINDOW);
    return w;
}

void PrepareSines(double rate) { fixture->DeliverNoisySines(rate); }

void Paint(benchmark::State& state, double rate, BackBuffer form) {
    PrepareSines(rate);
    const WindowDc target(window);
    ReleasePlotPaint(fixture->paint);
    fixture->PaintInto(target.dc, form);  // the first paint makes the back buffer
    for (auto _ : state) {
        fixture->PaintInto(target.dc, form);
        GdiFlush();
    }
}

// 2 MS/s: 1,024 columns of 64 scans, envelope, band and mean of 4 channels.
void PaintEnvelopesBandsMeans(benchmark::State& state, BackBuffer form) { Paint(state, 2000000.0, form); }

// 20,000 Sa/s: 1,792 columns of one scan, mean lines only.
void PaintMeanLines(benchmark::State& state, BackBuffer form) { Paint(state, 20000.0, form); }

// Four noisy sines at 2 MS/s on the wide plot, published with their scans
// as the processing publishes them; the paint record starts afresh.
PlotGeometry PrepareWideFrame(const TimeZoom& zoom) {
    fixture->UseLayout(kWideLayout);
    // The processing maps the frame to the exchange's data area, which the
    // paint's geometry must match.
    fixture->state.plotRect = DataAreaOf(kWideWidth, kHeight, kWideLayout);
    SetPlotArea(fixture->state.exchange, fixture->state.plotRect);
    PrepareSines(2000000.0);
    PublishFrameWithScans(fixture->state);
    ReleasePlotPaint(fixture->paint);
    fixture->paint.zoom.zoom = zoom;
    return PlotGeometry{ClientSize{kWideWidth, kHeight}, fixture->state.plotRect};
}

// The program's paint on the wide plot, zoomed or not.
void PaintWide(benchmark::State& state, TimeZoom zoom) {
    const PlotGeometry geometry = PrepareWideFrame(zoom);
    const WindowDc target(wideWindow);
    PlotPaint& paint = fixture->paint;
    PaintFrame(paint, FrameToPaint(paint, fixture->state.exchange), geometry, target.dc, kWideLayout,
               BackBuffer::DibSection);
    if (Zoomed(zoom) && !paint.zoom.shown) state.SkipWithError("the frame came without its scans");
    for (auto _ : state) {
        PaintFrame(paint, FrameToPaint(paint, fixture->state.exchange), geometry, target.dc, kWideLayout,
                   BackBuffer::DibSection);
        GdiFlush();
    }
    ReleasePlotPaint(paint);
    fixture->UseLayout(PlotLayout{});
}

void PaintWideWhole(benchmark::State& state) { PaintWide(state, TimeZoom{}); }
void PaintWideZoomedX2(benchmark::State& state) { PaintWide(state, TimeZoom{2, 0}); }

// The zoomed paint's own work alone: the span's traces from the frame's scans.
void ZoomedTracesX2(benchmark::State& state) {
    const PlotGeometry geometry = PrepareWideFrame(TimeZoom{2, 0});
    PlotPaint& paint = fixture->paint;
    const PlotFrame& frame = FrameToPaint(paint, fixture->state.exchange);
    for (auto _ : state) benchmark::DoNotOptimize(&ZoomedFrameOf(paint.zoom, frame, geometry.dataArea));
    if (!paint.zoom.shown) state.SkipWithError("the frame came without its scans");
    ReleasePlotPaint(paint);
    fixture->UseLayout(PlotLayout{});
}

// What any paint through the back buffer costs at least: the background
// fills and the block copy to the window.
void FillAndCopy(benchmark::State& state) {
    const WindowDc target(window);
    PlotPaint& paint = fixture->paint;
    if (!paint.backBitmap) paint.backBitmap = CreateCompatibleBitmap(target.dc, kWidth, kHeight);
    const RECT client = {0, 0, kWidth, kHeight};
    const PixelRect& p = fixture->state.plotRect;
    const RECT data = {p.left, p.top, p.right, p.bottom};
    for (auto _ : state) {
        const MemoryDc memory(target.dc);
        const Selection backBuffer(memory.dc, paint.backBitmap);
        FillRect(memory.dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        FillRect(memory.dc, &data, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        BitBlt(target.dc, 0, 0, kWidth, kHeight, memory.dc, 0, 0, SRCCOPY);
        GdiFlush();
    }
}

// The graphics objects that the drawing library can draw the traces with:
// on a device context that holds a compatible bitmap or a DIB section, or
// on a DIB section's rows taken as an image of either 32-bit format.
enum class Surface { CompatibleDc, DibSectionDc, DibRowsRgb, DibRowsPargb };
enum class Layer { Envelopes, Bands, MeanLines };
// Settings of the graphics object that might make the drawing library's work
// cheaper and leave the pixels as they are. None of them did under Wine 8:
// these runs show it.
enum class Setting { Defaults, ClipToDataArea, HighSpeedCompositing, HalfPixelOffset, NoSmoothing };

void Apply(GpGraphics* graphics, Setting setting) {
    namespace gdip = Gdiplus::DllExports;
    const PixelRect& p = fixture->state.plotRect;
    switch (setting) {
        case Setting::Defaults: break;
        case Setting::ClipToDataArea:
            gdip::GdipSetClipRectI(graphics, p.left, p.top, p.right - p.left, p.bottom - p.top,
                                   Gdiplus::CombineModeReplace);
            break;
        case Setting::HighSpeedCompositing:
            gdip::GdipSetCompositingQuality(graphics, Gdiplus::CompositingQualityHighSpeed);
            break;
        case Setting::HalfPixelOffset: gdip::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf); break;
        case Setting::NoSmoothing: gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeNone); break;
    }
}

// A compatible bitmap, or a DIB section whose rows are at `bits`.
HBITMAP MakeSurfaceBitmap(HDC target, Surface surface, void*& bits) {
    if (surface == Surface::CompatibleDc) return CreateCompatibleBitmap(target, kWidth, kHeight);
    BITMAPINFO info = TopDownBitmapInfo(kWidth, kHeight);
    return CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

struct LayerTarget {
    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap;
    MemoryDc memory;
    Selection selection;

    LayerTarget(HDC target, Surface surface)
        : bitmap(MakeSurfaceBitmap(target, surface, bits)), memory(target), selection(memory.dc, bitmap.handle) {}
};

void DrawLayer(GpGraphics* graphics, Layer layer) {
    const SampleBlock& block = fixture->state.block;
    for (int i = 0; i < block.channelCount; ++i) {
        const ChannelTrace& trace = fixture->state.traces[i];
        const ChannelDrawingObjects& with = fixture->paint.drawing[block.channels[i]];
        if (layer == Layer::Envelopes) trace.DrawEnvelope(graphics, with);
        if (layer == Layer::Bands) trace.DrawBand(graphics, with);
        if (layer == Layer::MeanLines) trace.DrawMean(graphics, with);
    }
}

// One layer of all four traces of the 2 MS/s worst case over the black data
// area, graphics object included.
void WorstCaseLayer(benchmark::State& state, Surface surface, Layer layer, Setting setting = Setting::Defaults) {
    PrepareSines(2000000.0);
    const WindowDc target(window);
    {
        const LayerTarget on(target.dc, surface);
        const PixelRect& p = fixture->state.plotRect;
        const RECT data = {p.left, p.top, p.right, p.bottom};
        for (auto _ : state) {
            state.PauseTiming();
            FillRect(on.memory.dc, &data, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            GdiFlush();
            state.ResumeTiming();
            GpGraphics* graphics = nullptr;
            Gdiplus::GpBitmap* image = nullptr;
            if (surface == Surface::CompatibleDc || surface == Surface::DibSectionDc) {
                Gdiplus::DllExports::GdipCreateFromHDC(on.memory.dc, &graphics);
            } else {
                const Gdiplus::PixelFormat format =
                    surface == Surface::DibRowsRgb ? PixelFormat32bppRGB : PixelFormat32bppPARGB;
                Gdiplus::DllExports::GdipCreateBitmapFromScan0(kWidth, kHeight, 4 * kWidth, format,
                                                               static_cast<BYTE*>(on.bits), &image);
                Gdiplus::DllExports::GdipGetImageGraphicsContext(image, &graphics);
            }
            Apply(graphics, setting);
            DrawLayer(graphics, layer);
            Gdiplus::DllExports::GdipDeleteGraphics(graphics);
            if (image) Gdiplus::DllExports::GdipDisposeImage(image);
            GdiFlush();
        }
    }
}

BENCHMARK(FillAndCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PaintEnvelopesBandsMeans, DibSection, BackBuffer::DibSection)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PaintEnvelopesBandsMeans, CompatibleBitmap, BackBuffer::CompatibleBitmap)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PaintMeanLines, DibSection, BackBuffer::DibSection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PaintWideWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PaintWideZoomedX2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZoomedTracesX2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PaintMeanLines, CompatibleBitmap, BackBuffer::CompatibleBitmap)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

#define OSVARO_LAYER_BENCHMARKS(surface)                                                                       \
    BENCHMARK_CAPTURE(WorstCaseLayer, surface##_Envelopes, Surface::surface, Layer::Envelopes)                 \
        ->Unit(benchmark::kMillisecond)->UseRealTime();                                                        \
    BENCHMARK_CAPTURE(WorstCaseLayer, surface##_Bands, Surface::surface, Layer::Bands)                         \
        ->Unit(benchmark::kMillisecond)->UseRealTime();                                                        \
    BENCHMARK_CAPTURE(WorstCaseLayer, surface##_MeanLines, Surface::surface, Layer::MeanLines)                 \
        ->Unit(benchmark::kMillisecond)->UseRealTime()
OSVARO_LAYER_BENCHMARKS(CompatibleDc);
OSVARO_LAYER_BENCHMARKS(DibSectionDc);
OSVARO_LAYER_BENCHMARKS(DibRowsRgb);
OSVARO_LAYER_BENCHMARKS(DibRowsPargb);

// The settings, on the layers where the time goes: fills on rows, lines
// through a device context.
#define OSVARO_SETTING_BENCHMARKS(setting)                                                                     \
    BENCHMARK_CAPTURE(WorstCaseLayer, DibRowsRgb_Envelopes_##setting, Surface::DibRowsRgb, Layer::Envelopes,   \
                      Setting::setting)                                                                        \
        ->Unit(benchmark::kMillisecond)->UseRealTime();                                                        \
    BENCHMARK_CAPTURE(WorstCaseLayer, CompatibleDc_MeanLines_##setting, Surface::CompatibleDc,                 \
                      Layer::MeanLines, Setting::setting)                                                      \
        ->Unit(benchmark::kMillisecond)->UseRealTime()
OSVARO_SETTING_BENCHMARKS(ClipToDataArea);
OSVARO_SETTING_BENCHMARKS(HighSpeedCompositing);
OSVARO_SETTING_BENCHMARKS(HalfPixelOffset);
OSVARO_SETTING_BENCHMARKS(NoSmoothing);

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

// One line per paint, and a "table:" line each for the summary that
// scripts/bench collects: figure | time | baseline | ratio | share.
void PrintRatios(const std::map<std::string, double>& seconds) {
    const auto find = [&seconds](const char* name) {
        const auto it = name ? seconds.find(name) : seconds.end();
        return it == seconds.end() ? 0.0 : it->second;
    };
    const double fillAndCopy = find(kFillAndCopy);
    if (fillAndCopy <= 0.0) return;
    for (const PaintFigure& figure : kPaints) {
        const double paint = find(figure.name);
        if (paint <= 0.0) continue;
        std::printf("%s: %.2f ms a paint, %.1f x the fill and copy (%.3f ms): at most %.0f paints a second, "
                    "against %.1f half buffers a second\n",
                    figure.name, paint * 1e3, paint / fillAndCopy, fillAndCopy * 1e3, 1.0 / paint,
                    1.0 / figure.halfBufferSeconds);
        std::printf("table: %s | %.2f ms | fill and copy %.2f ms | %.1f | %.0f %%\n", figure.name, paint * 1e3,
                    fillAndCopy * 1e3, paint / fillAndCopy, 100.0 * paint / figure.halfBufferSeconds);
        const double baseline = find(figure.baseline);
        if (baseline > 0.0) {
            std::printf("table: %s | %.2f ms | %s %.2f ms | %.2f x faster | %.0f %%\n", figure.name, paint * 1e3,
                        figure.baseline, baseline * 1e3, baseline / paint, 100.0 * paint / figure.halfBufferSeconds);
        }
    }
    // The zoomed paint beside the unzoomed one of the same frame, and the
    // zoom's own work against the 2 ms that it may add to a paint.
    for (const ZoomFigure& figure : kZoomFigures) {
        const double zoomed = find(figure.name), baseline = find(figure.baseline);
        if (zoomed <= 0.0 || baseline <= 0.0) continue;
        std::printf("%s: %.3f ms, %.2f x %s (%.2f ms)\n", figure.name, zoomed * 1e3, zoomed / baseline,
                    figure.baseline, baseline * 1e3);
        if (figure.zoomsWorkAlone) {
            std::printf("table: %s | %.3f ms | %s %.2f ms | %.3f | %.0f %% of its 2 ms\n", figure.name, zoomed * 1e3,
                        figure.baseline, baseline * 1e3, zoomed / baseline, 100.0 * zoomed / kZoomsWorkLimit);
        } else {
            std::printf("table: %s | %.2f ms | %s %.2f ms | %.2f | %+.2f ms beside it\n", figure.name, zoomed * 1e3,
                        figure.baseline, baseline * 1e3, zoomed / baseline, (zoomed - baseline) * 1e3);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    StartDrawingLibrary();
    window = MakeWindow();
    wideWindow = MakeWindow(kWideWidth);
    auto owned = std::make_unique<PaintFixture>();
    fixture = owned.get();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter.seconds);

    owned.reset();
    DestroyWindow(window);
    DestroyWindow(wideWindow);
    StopDrawingLibrary();
    benchmark::Shutdown();
    return 0;
}
