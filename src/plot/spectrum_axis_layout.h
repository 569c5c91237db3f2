// Tick positions and label texts for the spectrum's two axes. Frequency
// ticks fill a TimeAxisTicks record, so the routine that draws the time
// ticks below the data area draws them as well; level ticks stand left of
// the data area at the marks' value-tick offsets, in whole dBV.
#pragma once

#include <cstdint>

#include "plot/axis_layout.h"
#include "scaling/axis.h"
#include "scaling/spectrum_scale.h"

static_assert(kMaxFrequencyTicks <= kMaxTimeTicks, "the frequency ticks fit the time axis's record");

// LevelSpanOf (spectrum/spectrum_figures.h) makes at most ten steps of 10
// or 20 dB, except over a span wider than 200 dB, which takes more; 16
// leaves room for those and drops their highest ticks.
constexpr int kMaxLevelTicks = 16;

// Bottom to top, one long tick and label a step.
struct LevelAxisTicks {
    std::int32_t count = 0;
    std::int32_t longFrom = 0;
    std::int32_t longTo = 0;
    std::int32_t rows[kMaxLevelTicks] = {};
    std::int32_t labelRight = 0;
    std::int32_t labelBaselines[kMaxLevelTicks] = {};
    AxisLabel labels[kMaxLevelTicks] = {};
};

// On a linear scale every label carries the same unit prefix ("0k", "2k",
// ... "10k"), and the drawing moves a last label that would pass the
// control's right edge to the left. On a log scale each decade is written
// in its own unit: "10", "100", "1k", "10k".
TimeAxisTicks FrequencyAxisTicksOf(const SpectrumScale& scale, const PixelRect& area, const AxisMarks& marks);

// Labels are whole decibels, without decimals: "-120", "0".
LevelAxisTicks LevelAxisTicksOf(const SpectrumScale& scale, const PixelRect& area, const AxisMarks& marks);
