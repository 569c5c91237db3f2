// Where the spectrum's axes put their ticks and what their labels read:
// the frequency axis below the data area as the time axis is drawn, the
// level axis in dBV at its left as the value axis is.
#pragma once

#include <cstdint>

#include "plot/axis_layout.h"
#include "scaling/axis.h"
#include "scaling/spectrum_scale.h"

static_assert(kMaxFrequencyTicks <= kMaxTimeTicks, "the frequency ticks fit the time axis's record");

// Floor to top in steps of 10 or 20 dB: ten steps at most, but for a span
// wider than 200 dB (spectrum/spectrum_figures.h: LevelSpanOf), whose top
// ticks the count cuts.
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

// The frequency ticks in the time axis's record, labelled in the unit's
// prefix as the time axis labels seconds ("0k", "2k", ... "10k"); the last
// label may then be shifted left to fit, as the time axis's is. Decades
// each read in their own unit: "10", "100", "1k", "10k".
TimeAxisTicks FrequencyAxisTicksOf(const SpectrumScale& scale, const PixelRect& area, const AxisMarks& marks);

// Whole dB with no decimals ("-120", "0").
LevelAxisTicks LevelAxisTicksOf(const SpectrumScale& scale, const PixelRect& area, const AxisMarks& marks);
