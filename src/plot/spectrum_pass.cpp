/*
 * Turns the shown scans of a frame into averaged spectra, and answers what the lines, the pointer
 * and the copied table need from them. UpdateSpectrum drives it: it picks the scans, skips a
 * repaint, has Prepare renew the plan and averages where needed, transforms, then takes the
 * figures and axes. The readers work from that state and from one shared mapping of bins to
 * columns, so the pointer reads the bins that the lines draw.
 */
#include "plot/spectrum_pass.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "plot/zoomed_frame.h"
#include "scaling/input_ranges.h"
#include "scaling/nice_step.h"

namespace {

// The order of the channels counts, and so does each one's range: a changed volts per count alone
// makes the averages start anew, as powers taken at two ranges are not mixed.
bool SameChannels(const SpectrumPass& pass, const PlotPlan& plan) {
    if (pass.channelCount != plan.channelCount || pass.rate != plan.actualRate) return false;
    for (int i = 0; i < plan.channelCount; ++i) {
        if (pass.channels[i] != plan.channels[i] || pass.voltsPerCount[i] != plan.voltsPerCount[i]) return false;
    }
    return true;
}

// Leaves the pass without a spectrum: with no channels HasSpectrum is false, and with the scans'
// pointer null the next picture is not taken for a repaint. The averages' memory stays.
void Forget(SpectrumPass& pass) {
    pass.plan = SpectrumPlan{};
    pass.channelCount = 0;
    pass.transformedScans = nullptr;
}

// A new length, window, averaging or channel list: the plan, the window's
// weights and the averages made anew, the one place a pass allocates.
bool Prepare(SpectrumPass& pass, const PlotPlan& plan, std::int32_t length) {
    const SpectrumWindow window = pass.settings.window;
    if (pass.plan.length == length && pass.plan.window == window && SameChannels(pass, plan) &&
        pass.average.depth == pass.settings.averaging)
        return true;
    try {
        // No plan for this length is not a failure of memory, so the result is still true; the
        // caller has to ask HasSpectrum before it transforms.
        if (!MakeSpectrumPlan(pass.plan, length, window)) {
            Forget(pass);
            return true;
        }
        PrepareSpectrumAverage(pass.average, plan.channelCount, BinCount(pass.plan), pass.settings.averaging,
                               pass.settings.peakHold);
    } catch (const std::bad_alloc&) {
        // The plan may already be the new one while the averages are not, so neither may be used.
        Forget(pass);
        return false;
    }
    pass.channelCount = plan.channelCount;
    std::copy(plan.channels, plan.channels + kMaxChannels, pass.channels);
    std::copy(plan.voltsPerCount, plan.voltsPerCount + kMaxChannels, pass.voltsPerCount);
    pass.rate = plan.actualRate;
    return true;
}

// The figures of what is shown, from the converter's whole span (both
// sides of 0 V), and the axes from them: from 0, or the
// first bin on a log axis, to half the rate; levels from below the lowest
// noise floor to above the highest peak.
void TakeFigures(SpectrumPass& pass) {
    // Start values that the first channel's figures replace.
    float lowestNoise = INFINITY;
    float highestPeak = -INFINITY;
    for (int i = 0; i < pass.channelCount; ++i) {
        SpectrumFigures& figures = pass.figures[i];
        figures = FiguresOf(ShownPower(pass.average, i), pass.plan.length, pass.rate, pass.plan.window,
                            2.0 * FullScaleOfVoltsPerCount(pass.voltsPerCount[i]));
        lowestNoise = std::min(lowestNoise, figures.noiseFloorDbv);
        // A channel without a peak counts with its noise floor, so the top of the axis has a level
        // to go by even when no channel has a peak.
        highestPeak = std::max(highestPeak, figures.found ? figures.peakDbv : figures.noiseFloorDbv);
    }
    const LevelScale level = LevelSpanOf(lowestNoise, highestPeak);
    // A reference to the scale in use, so the comparison must come before the new level is stored.
    // The flag is only ever raised here, so a move is not lost if a later picture leaves the axis
    // alone.
    const LevelScale& before = pass.scale.level;
    pass.levelAxisMoved |=
        level.floorDb != before.floorDb || level.topDb != before.topDb || level.stepDb != before.stepDb;
    pass.scale.level = level;
    pass.scale.lastHz = pass.rate / 2.0;
    pass.scale.firstHz = BinHz(pass);
    pass.scale.logFrequency = pass.settings.logFrequency;
}

// The first bin the lines draw: a log axis has no place for DC.
std::int32_t FirstDrawnBin(const SpectrumPass& pass) { return pass.scale.logFrequency ? 1 : 0; }

// The column that a line puts a bin on: the nearest, ties to even.
std::int32_t LineColumnOfBin(const FrequencyColumns& columns, double binHz, std::int32_t bin) {
    return RoundToInt32(ColumnOf(columns, bin * binHz));
}

}  // namespace

ScansToTransform ScansToTransformOf(const PlotFrame& frame, ShownSpan span) {
    const std::int32_t all = frame.scans.scanCount;
    ScansToTransform scans;
    scans.first = std::clamp(span.first, 0, all);
    // Cut after the start is, so the span ends within the frame: of 1000 scans, a span of 300 from
    // 900 keeps 100. A trigger at scan 950 then becomes 50.
    scans.count = std::clamp(span.count, 0, all - scans.first);
    const std::int32_t trigger = TriggerScanOf(frame);
    if (trigger >= scans.first && trigger - scans.first < scans.count) scans.triggerScan = trigger - scans.first;
    return scans;
}

void ChooseSpectrumSettings(SpectrumPass& pass, const SpectrumSettings& settings) {
    const SpectrumSettings before = pass.settings;
    pass.settings = settings;
    // Set at once, as a repaint of the same frame skips TakeFigures. The powers do not depend on
    // the axis, so this change needs no new transform.
    pass.scale.logFrequency = settings.logFrequency;
    // Restarted, the averages take the frame shown again, held or not.
    if (before.view != settings.view || before.window != settings.window || before.averaging != settings.averaging) {
        RestartSpectrumAverage(pass.average);
        pass.transformedScans = nullptr;
    }
    pass.average.peakHold = settings.peakHold;
    // Held from the level shown as it is ticked.
    if (settings.peakHold && !before.peakHold) pass.average.held = pass.average.averaged;
}

bool UpdateSpectrum(SpectrumPass& pass, const PlotFrame& frame) {
    return UpdateSpectrum(pass, frame, ShownSpan{0, frame.scans.scanCount});
}

bool UpdateSpectrum(SpectrumPass& pass, const PlotFrame& frame, ShownSpan shownSpan) {
    if (!ShowsSpectrum(pass.settings.view)) {
        // The averages are kept; only the memory of which scans were transformed goes.
        pass.transformedScans = nullptr;
        return true;
    }
    const ShownScans& shown = frame.scans;
    if (shown.Empty() || frame.plan.channelCount == 0) {
        // The buffer of the scans last transformed may come back with
        // another picture's.
        pass.transformedScans = nullptr;
        return true;
    }
    const ScansToTransform scans = ScansToTransformOf(frame, shownSpan);
    // A repaint of the frame last transformed; the same buffer under
    // another run's plan holds another picture.
    if (shown.samples == pass.transformedScans && scans.first == pass.transformedSpan.first &&
        scans.count == pass.transformedSpan.count && SameChannels(pass, frame.plan))
        return true;
    const SpectrumSpan span = ChooseSpectrumSpan(scans.count, scans.triggerScan);
    if (span.length == 0) {
        Forget(pass);
        return true;
    }
    // Must come before the transform, which uses the plan and averages made here. On false the
    // pass has been emptied.
    if (!Prepare(pass, frame.plan, span.length)) return false;
    if (!HasSpectrum(pass)) return true;
    // Samples are interleaved by channel, so scans are multiplied by the channel count: scan 920
    // of two channels starts at sample 1840.
    const std::int16_t* first =
        shown.samples + static_cast<std::ptrdiff_t>(scans.first + span.first) * shown.channelCount;
    TransformSpectrumPicture(pass.plan, pass.average, first, shown.channelCount, pass.voltsPerCount);
    // Noted only once the picture is in the averages; a repaint that matches it returns above and
    // so does not average the same picture twice.
    pass.transformedScans = shown.samples;
    pass.transformedSpan = ShownSpan{scans.first, scans.count};
    ++pass.picturesTransformed;
    TakeFigures(pass);
    return true;
}

double BinHz(const SpectrumPass& pass) {
    return pass.plan.length > 0 ? BinWidthHz(pass.plan.length, pass.rate) : 0.0;
}

std::int32_t ShownBins(const SpectrumPass& pass) { return HasSpectrum(pass) ? BinCount(pass.plan) : 0; }

// entry is a place in the pass's channel list, not a physical channel. Neither it nor bin is
// checked here.
float ShownLevelDbv(const SpectrumPass& pass, int entry, std::int32_t bin) {
    return PowerToDbv(ShownPower(pass.average, entry)[bin]);
}

std::int32_t BinAtColumn(const SpectrumPass& pass, const PixelRect& area, std::int32_t column) {
    const double binHz = BinHz(pass);
    // BinHz is 0 without a plan, which would make the division below meaningless.
    if (!(binHz > 0.0)) return 0;
    const double bin = FrequencyAtColumn(pass.scale, area, column) / binHz;
    return std::clamp(RoundToInt32(bin), 0, ShownBins(pass) - 1);
}

std::int32_t BinDrawnAtColumn(const SpectrumPass& pass, const PixelRect& area, std::int32_t column) {
    const double binHz = BinHz(pass);
    const FrequencyColumns columns = FrequencyColumnsOf(pass.scale, area);
    std::int32_t drawn = -1;
    float highest = 0.0f;
    for (std::int32_t bin = FirstDrawnBin(pass); bin < ShownBins(pass); ++bin) {
        // Rounded and cut to the last column as in SpectrumLinePoints. Columns do not fall as bins
        // rise, so the search can skip those before the column and stop at the first one past it.
        const std::int32_t at = std::min(LineColumnOfBin(columns, binHz, bin), area.right - 1);
        if (at < column) continue;
        if (at > column) break;
        for (int i = 0; i < pass.channelCount; ++i) {
            const float power = ShownPower(pass.average, i)[bin];
            // The first bin found is taken whatever its power, even 0; after that only a higher
            // one replaces it, so a tie stays with the lower bin.
            if (drawn < 0 || power > highest) {
                drawn = bin;
                highest = power;
            }
        }
    }
    return drawn >= 0 ? drawn : BinAtColumn(pass, area, column);
}

SpectrumReading ReadingAtColumn(const SpectrumPass& pass, const PixelRect& area, std::int32_t column) {
    SpectrumReading reading;
    if (!HasSpectrum(pass)) return reading;
    const std::int32_t bin = BinDrawnAtColumn(pass, area, column);
    reading.hz = bin * BinHz(pass);
    reading.channelCount = pass.channelCount;
    for (int i = 0; i < pass.channelCount; ++i) {
        reading.channels[i] = pass.channels[i];
        reading.levelDbv[i] = ShownLevelDbv(pass, i, bin);
        const SpectrumFigures& figures = pass.figures[i];
        // The peak's column is not rounded: one at 200.6 is read from columns 200 and 201, but not
        // from 199, which is 1.6 away. The reading points into pass.figures, so the next picture
        // changes what it shows.
        if (figures.found && std::fabs(ColumnOfFrequency(pass.scale, area, figures.peakHz) - column) < 1.0)
            reading.peakHere[i] = &figures;
    }
    return reading;
}

SpectrumTable TableOf(const SpectrumPass& pass) {
    if (!HasSpectrum(pass)) return SpectrumTable{};
    // Refers to the pass's averages instead of copying them, so the table is to be used before the
    // pass changes.
    return SpectrumTable{&pass.average, pass.plan.length, pass.rate, WindowName(pass.settings.window),
                         pass.channelCount, pass.channels};
}

std::int32_t SpectrumLinePoints(SpectrumPass& pass, int entry, const PixelRect& area) {
    const std::int32_t bins = ShownBins(pass);
    const std::int32_t width = area.right - area.left;
    if (bins == 0 || width <= 0) return 0;
    // The points are written by index below, so there must be room for one a column first. A
    // narrower area keeps the larger buffer, and only the returned count says how many points are
    // valid.
    if (pass.linePoints.size() < static_cast<std::size_t>(width)) pass.linePoints.resize(width);
    const float* power = ShownPower(pass.average, entry);
    const double binHz = BinHz(pass);
    std::int32_t count = 0;
    // One left of the area means that no column has been started, so nothing is flushed for it.
    std::int32_t lastColumn = area.left - 1;
    float highest = 0.0f;
    const auto flush = [&] {
        const double row = RowOfLevel(pass.scale, area, PowerToDbv(highest));
        // The bottom edge lies outside the area, hence the last row is one above it. A level off
        // the axis is drawn along the edge.
        const double clamped = std::clamp<double>(row, area.top, area.bottom - 1);
        pass.linePoints[static_cast<std::size_t>(count++)] =
            PointF{static_cast<float>(lastColumn), static_cast<float>(clamped)};
    };
    const FrequencyColumns columns = FrequencyColumnsOf(pass.scale, area);
    for (std::int32_t bin = FirstDrawnBin(pass); bin < bins; ++bin) {
        const std::int32_t column = LineColumnOfBin(columns, binHz, bin);
        // A column's point is written when the next column begins. Powers 1 and 4 on column 50,
        // then 2 on column 52, give a point for 4 at 50; the 2 waits for the flush after the loop.
        if (column != lastColumn) {
            if (lastColumn >= area.left && count < width) flush();
            lastColumn = std::min(column, area.right - 1);
            highest = power[bin];
        } else {
            // Compared as power, so the logarithm is taken once a column and not for each bin.
            highest = std::max(highest, power[bin]);
        }
    }
    // The last column has no successor to write it.
    if (lastColumn >= area.left && count < width) flush();
    return count;
}
