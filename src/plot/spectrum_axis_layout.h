// Where the spectrum's axes put their ticks and what their labels read:
// the frequency axis below the data area, in the time axis's ticks and
// label format; the level axis in dBV at its left, in the value axis's.
#pragma once

#include <cstdint>

#include "plot/axis_layout.h"
#include "scaling/axis.h"
#include "scaling/spectrum_scale.h"

static_assert(kMaxFrequencyTicks <= kMaxTimeTicks, "the frequency ticks fit the time axis's record");

// LevelSpanOf (spectrum/spectrum_figures.h) spans floor to top in ten
// steps of 10 or 20 dB or fewer, more only beyond 200 dB; there this count
// leaves out the top ticks.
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

// The frequency ticks in the time axis's record, so that one drawing
// draws both: labelled with the unit's prefix ("0k", "2k", ... "10k"),
// the last label shifted left where it would leave the control. Decades
// each read in their own unit: "10", "100", "1k", "10k".
TimeAxisTicks FrequencyAxisTicksOf(const SpectrumScale& scale, const PixelRect& area, const AxisMarks& marks);

// Whole dB with no decimals ("-120", "0").
LevelAxisTicks LevelAxisTicksOf(const SpectrumScale& scale, const PixelRect& area, const AxisMarks& marks);
