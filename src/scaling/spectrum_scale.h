// The spectrum's axes as numbers: the frequency axis (linear from 0, or in
// decades from the first bin) with its unit and ticks, the level axis in
// dBV, and the maps between both and pixels.
#pragma once

#include <cstdint>

#include "scaling/pixel_rect.h"

// Hz, kHz or MHz: the frequency that the axis's labels count in.
struct FrequencyUnit {
    double hertz;  // of one unit
    const wchar_t* prefix;
};

// As the time axis does with seconds: the largest unit in which the span is
// 10 units or more, so that a tenth of it, the linear axis's step, needs no
// decimals. A span that is no positive number stays in Hz.
FrequencyUnit FrequencyUnitFor(double spanHz);
// A decade's own unit, the largest that holds it once or more: "100", "1k".
FrequencyUnit DecadeUnitFor(double hz);

// NiceStep(span / 10) is at least span / 10: 0 to span holds 11 steps at
// most. Decades from a first bin of rate / 2^16 to half the rate: 6 at most.
constexpr int kMaxFrequencyTicks = 11;

struct FrequencyTicks {
    std::int32_t count = 0;
    double hz[kMaxFrequencyTicks] = {};
    FrequencyUnit unit = {1.0, L""};
    std::int32_t decimals = 0;  // of each tick's value in the unit
};

// Linear: k x step from 0 to lastHz, step NiceStep(span / 10) in the unit.
// Log: each power of ten from firstHz to lastHz, both ends included, each
// in the unit that writes it 1, 10 or 100 (DecadeUnitFor). No ticks for a
// span that is no positive finite number.
FrequencyTicks LinearFrequencyTicks(double lastHz);
FrequencyTicks LogFrequencyTicks(double firstHz, double lastHz);

// The level axis in dBV: from its floor up to its top in whole steps
// (spectrum/spectrum_figures.h: LevelSpanOf makes it).
struct LevelScale {
    double floorDb = 0.0;
    double topDb = 0.0;
    double stepDb = 10.0;
};


// Where the spectrum lies on the data area: frequency from firstHz (0 for a
// linear axis) to lastHz across the columns left to right - 1, level from
// the floor on the bottom row to the top on the top row.
struct SpectrumScale {
    double firstHz = 0.0;
    double lastHz = 0.0;
    bool logFrequency = false;
    LevelScale level;
};

// The (fractional) column of a frequency and the row of a level; a
// frequency at or below 0 on the log axis lies at the left edge.
double ColumnOfFrequency(const SpectrumScale& scale, const PixelRect& area, double hz);
// The same mapping for many frequencies of one scale and area, such as a
// line's every bin: what does not change with the frequency, taken once.
struct FrequencyColumns {
    bool logFrequency = false;
    double left = 0.0;
    double width = 0.0;
    double firstHz = 0.0;
    double lastHz = 0.0;
    double logSpan = 0.0;  // ln(lastHz / firstHz); 0 where the log axis has no span
};
FrequencyColumns FrequencyColumnsOf(const SpectrumScale& scale, const PixelRect& area);
double ColumnOf(const FrequencyColumns& columns, double hz);
double RowOfLevel(const SpectrumScale& scale, const PixelRect& area, double db);
// The frequency that a pixel column shows; the inverse of ColumnOfFrequency.
double FrequencyAtColumn(const SpectrumScale& scale, const PixelRect& area, std::int32_t column);
