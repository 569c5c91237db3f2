// The spectrum of the shown picture, made on the dialog thread when a paint
// takes a new frame while the spectrum is shown: never on the device thread,
// which does no spectrum work at all.
//
// Ownership: the paint's record (plot/paint_plot_win.h) owns the pass, and
// only the dialog thread reads or writes it; nothing in it is shared with
// the device thread, so it needs no lock. It reads the frame's scans, which
// the paint's copy of the frame shares (frame_exchange.h) and nobody writes
// while a frame refers to them. The plan, the window, the averages and the
// line's points are made when the view is chosen, or the length, the
// window, the averaging or the channels change; a picture transformed
// allocates nothing. A paint transforms the newest picture only: pictures
// published while a paint draws are skipped, never queued.
#pragma once

#include <cstdint>
#include <vector>

#include "acquisition/frame_exchange.h"
#include "plot/spectrum_view.h"
#include "readout/spectrum_text.h"
#include "scaling/spectrum_scale.h"
#include "spectrum/spectrum_average.h"
#include "spectrum/spectrum_figures.h"
#include "spectrum/spectrum_plan.h"
#include "traces/point_f.h"
#include "zoom/time_zoom.h"

struct SpectrumPass {
    SpectrumSettings settings;
    SpectrumPlan plan;
    SpectrumAverage average;
    // What the shown spectrum was made from: its channel list, rate and
    // each channel's range, as the frame's plan gave them.
    std::uint16_t channelCount = 0;
    std::uint16_t channels[kMaxChannels] = {};
    float voltsPerCount[kMaxChannels] = {};
    double rate = 0.0;
    SpectrumFigures figures[kMaxChannels];
    SpectrumScale scale;
    // Set when a picture moved the level axis, whose labels lie in the
    // margin that a paint of the data area alone leaves as it was; the
    // paint that finds it set asks for a paint of the whole control.
    bool levelAxisMoved = false;
    // The scans of the picture last transformed, to tell a new frame from a
    // repaint of the same; null once the spectrum is not shown, as their
    // buffer may then be another picture's.
    const std::int16_t* transformedScans = nullptr;
    ShownSpan transformedSpan;
    std::int64_t picturesTransformed = 0;
    // One point a column at most, grown only with the data area.
    std::vector<PointF> linePoints;

    SpectrumPass() = default;
    SpectrumPass(const SpectrumPass&) = delete;
    SpectrumPass& operator=(const SpectrumPass&) = delete;
};

// Whether the pass holds a spectrum to draw.
inline bool HasSpectrum(const SpectrumPass& pass) { return pass.plan.length > 0 && pass.channelCount > 0; }

// The scans of a frame whose spectrum is shown: those of `span` (what the
// time picture shows of it), cut to the frame's scans, with the trigger
// point when it lies among them.
struct ScansToTransform {
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::int32_t triggerScan = -1;  // from first; -1 when the picture did not trigger there
};
ScansToTransform ScansToTransformOf(const PlotFrame& frame, ShownSpan span);

// New settings from the menu: a change of the view, the window or the
// averaging starts the averaging afresh; so does ticking peak hold.
void ChooseSpectrumSettings(SpectrumPass& pass, const SpectrumSettings& settings);

// A paint's step: with the spectrum shown and a frame new to the pass, its
// spectrum into the averages, and the figures and axes of what is shown.
// Nothing for a repaint of the same frame, or a frame without scans. False
// only when the memory for a new length cannot be had: the pass then
// holds no spectrum.
// `span` chooses the scans: the zoomed span, or those between the time
// cursors; a new span of the same frame is transformed anew.
bool UpdateSpectrum(SpectrumPass& pass, const PlotFrame& frame, ShownSpan span);
// The same for the whole picture.
bool UpdateSpectrum(SpectrumPass& pass, const PlotFrame& frame);

// The shown level of a channel (a list entry of the pass) in each bin, dBV.
float ShownLevelDbv(const SpectrumPass& pass, int entry, std::int32_t bin);
double BinHz(const SpectrumPass& pass);
std::int32_t ShownBins(const SpectrumPass& pass);
// The bin whose frequency a pixel column of area shows, nearest.
std::int32_t BinAtColumn(const SpectrumPass& pass, const PixelRect& area, std::int32_t column);

// The bin that the lines draw on a pixel column of area: of the bins the
// line puts on that column, the one where a channel's level is highest, so
// that a peak the column shows is the bin it reads; where the column holds
// no bin (bins wider than columns), the nearest.
std::int32_t BinDrawnAtColumn(const SpectrumPass& pass, const PixelRect& area, std::int32_t column);

// What the pointer at a pixel column of area reads: the bin drawn there,
// and the peak of each channel whose strongest peak lies less than a
// column from it: the peak's highest bin may be drawn on the column beside
// the interpolated peak's. No channels without a spectrum.
SpectrumReading ReadingAtColumn(const SpectrumPass& pass, const PixelRect& area, std::int32_t column);

// The levels shown, for Copy data.
SpectrumTable TableOf(const SpectrumPass& pass);

// A channel's line over area: the highest level among the bins of each
// column (so that no peak is lost between columns), one point a column or
// a bin, whichever are fewer, each on the level's row clamped to area, into
// pass.linePoints; returns the points. Bin 0 lies left of a log axis and is
// left out there.
std::int32_t SpectrumLinePoints(SpectrumPass& pass, int entry, const PixelRect& area);
