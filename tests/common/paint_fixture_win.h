// What the paint tests and the paint benchmark paint with: the drawing
// library started for a test suite or a run, and a state record and a paint
// record of their own, with the program's drawing objects, filled as a start
// and the processing of half buffers fill the program's.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"
#include "plot/paint_plot_win.h"
#include "plot/plot_layout.h"

// The plot control of the main dialog at 96 DPI.
constexpr int kPlotWidth = 613;
constexpr int kPlotHeight = 284;

// GDI+ from StartDrawingLibrary to StopDrawingLibrary; the paint records'
// drawing objects are made and deleted in between.
inline ULONG_PTR& DrawingLibraryToken() {
    static ULONG_PTR token = 0;
    return token;
}
inline void StartDrawingLibrary() {
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&DrawingLibraryToken(), &input, nullptr);
}
inline void StopDrawingLibrary() { Gdiplus::GdiplusShutdown(DrawingLibraryToken()); }

// Made and destroyed while the drawing library runs.
struct PaintFixture {
    std::unique_ptr<AppState> record = std::make_unique<AppState>();
    AppState& state = *record;
    PlotPaint paint;
    PlotLayout layout;

    PaintFixture() {
        UseLayout(PlotLayout{});
        MakeDrawingObjects(paint);
    }
    ~PaintFixture() {
        ReleaseAcquisition(state);
        ReleasePlotPaint(paint);
        DeleteDrawingObjects(paint);
    }
    PaintFixture(const PaintFixture&) = delete;
    PaintFixture& operator=(const PaintFixture&) = delete;

    void UseLayout(const PlotLayout& newLayout) {
        layout = newLayout;
        state.plotRect = DataAreaOf(kPlotWidth, kPlotHeight, layout);
        SetPlotArea(state.exchange, state.plotRect);
    }
    PlotGeometry Geometry() const { return PlotGeometry{ClientSize{kPlotWidth, kPlotHeight}, state.plotRect}; }

    // As a start does: channel list, plan and buffers; false without memory.
    bool Prepare(std::uint32_t channelMask, double rate) {
        state.channelMask = channelMask;
        state.rangeCode = kRangeBipolar10V;
        state.block.actualRate = rate;
        BuildChannelList(state);
        std::int32_t readCount = 0;
        return PrepareAcquisition(state, readCount);
    }
    void Stop() { ReleaseAcquisition(state); }

    // All four channels at the rate, each a near full-scale sine of its own
    // frequency with noise: envelopes and bands cross each other and the
    // mean lines run at every slope. Processed and published.
    bool DeliverNoisySines(double rate) {
        Stop();
        if (!Prepare(15, rate)) return false;
        SampleBlock& block = state.block;
        std::uint32_t noise = 12345;
        for (std::int32_t s = 0; s < block.scansPerHalf; ++s) {
            for (int j = 0; j < block.channelCount; ++j) {
                noise = noise * 1664525u + 1013904223u;
                const double phase = 6.283185307179586 * (j + 1) * s / block.scansPerHalf;
                const double counts = 30000.0 * std::sin(phase) + static_cast<int>(noise >> 22) - 512;
                block.data[s * block.channelCount + j] = static_cast<std::int16_t>(std::lround(counts));
            }
        }
        ProcessHalfBuffer(state);
        PublishFrame(state);
        return true;
    }

    // The program's paint of the newest frame, unless held or kept.
    void PaintInto(HDC target, BackBuffer form) {
        PaintFrame(paint, FrameToPaint(paint, state.exchange), Geometry(), target, layout, form);
    }
};
