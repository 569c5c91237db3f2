/*
 * Maps frequencies and levels to pixel positions and back, and picks the frequency axis's ticks
 * and units. FrequencyColumnsOf takes the logarithm of the end ratio once and ColumnOf reuses it
 * for each frequency; ColumnOfFrequency chains the two for a single value. FrequencyAtColumn
 * undoes that mapping with a power. Results depend on the arguments alone.
 */
#include "scaling/spectrum_scale.h"

#include <algorithm>
#include <cmath>

#include "scaling/nice_step.h"

namespace {

bool PositiveFinite(double x) { return x > 0.0 && std::isfinite(x); }

// A pixel range as the time axis takes it: from the left column to the
// right one, inclusive.
double Width(const PixelRect& area) { return static_cast<double>(area.right - 1 - area.left); }
double Height(const PixelRect& area) { return static_cast<double>(area.bottom - 1 - area.top); }

// Where hz lies between the axis's ends, 0 to 1.
double FractionOf(const FrequencyColumns& columns, double hz) {
    // The linear axis starts at 0 whatever firstHz holds.
    if (!columns.logFrequency) return columns.lastHz > 0.0 ? hz / columns.lastHz : 0.0;
    if (!(hz > 0.0) || columns.logSpan == 0.0) return 0.0;
    // From 10 to 1000 Hz, 100 Hz gives ln 10 / ln 100 = 0.5. Nothing is clamped: a frequency below
    // firstHz gives a negative fraction and a column left of the area.
    return std::log(hz / columns.firstHz) / columns.logSpan;
}

}  // namespace

FrequencyUnit FrequencyUnitFor(double spanHz) {
    if (spanHz >= 10e6) return FrequencyUnit{1e6, L"M"};
    if (spanHz >= 10e3) return FrequencyUnit{1e3, L"k"};
    return FrequencyUnit{1.0, L""};
}

// Times ten moves the threshold from ten units to one: 1000 Hz asks for 10 kHz and gets "k", 100
// Hz asks for 1 kHz and stays in Hz.
FrequencyUnit DecadeUnitFor(double hz) { return FrequencyUnitFor(hz * 10.0); }

FrequencyTicks LinearFrequencyTicks(double lastHz) {
    FrequencyTicks ticks;
    if (!PositiveFinite(lastHz)) return ticks;
    ticks.unit = FrequencyUnitFor(lastHz);
    const double span = lastHz / ticks.unit.hertz;
    const double step = NiceStep(span / 10.0, &ticks.decimals);
    // k x step, so that no rounding error accumulates along the axis; a
    // hair of slack keeps a last tick that lies on the end.
    for (int k = 0; k < kMaxFrequencyTicks && k * step <= span * (1.0 + 1e-12); ++k) {
        ticks.hz[ticks.count++] = k * step * ticks.unit.hertz;
    }
    return ticks;
}

FrequencyTicks LogFrequencyTicks(double firstHz, double lastHz) {
    FrequencyTicks ticks;
    if (!PositiveFinite(firstHz) || !PositiveFinite(lastHz) || !(lastHz > firstHz)) return ticks;
    // The slack keeps a first frequency on a decade from being rounded up to the next one by an
    // error in log10. From 20 Hz, ceil(1.30) = 2 starts at 100 Hz.
    for (int exponent = static_cast<int>(std::ceil(std::log10(firstHz) - 1e-9));
         ticks.count < kMaxFrequencyTicks; ++exponent) {
        const double hz = std::pow(10.0, exponent);
        if (hz > lastHz * (1.0 + 1e-12)) break;
        ticks.hz[ticks.count++] = hz;
    }
    return ticks;
}

FrequencyColumns FrequencyColumnsOf(const SpectrumScale& scale, const PixelRect& area) {
    FrequencyColumns columns;
    columns.logFrequency = scale.logFrequency;
    columns.left = area.left;
    columns.width = Width(area);
    columns.firstHz = scale.firstHz;
    columns.lastHz = scale.lastHz;
    // Otherwise logSpan stays 0, which FractionOf checks before dividing.
    if (scale.lastHz > scale.firstHz && scale.firstHz > 0.0) columns.logSpan = std::log(scale.lastHz / scale.firstHz);
    return columns;
}

double ColumnOf(const FrequencyColumns& columns, double hz) {
    return columns.left + columns.width * FractionOf(columns, hz);
}

double ColumnOfFrequency(const SpectrumScale& scale, const PixelRect& area, double hz) {
    return ColumnOf(FrequencyColumnsOf(scale, area), hz);
}

double RowOfLevel(const SpectrumScale& scale, const PixelRect& area, double db) {
    const double span = scale.level.topDb - scale.level.floorDb;
    const double fraction = span > 0.0 ? (db - scale.level.floorDb) / span : 0.0;
    // Rows grow downwards. With rows 0 to 100 and levels -120 to 0, -60 lies at 100 - 100 x 0.5 =
    // 50.
    return (area.bottom - 1) - Height(area) * fraction;
}

double FrequencyAtColumn(const SpectrumScale& scale, const PixelRect& area, std::int32_t column) {
    const double width = Width(area);
    // A column outside the area reads as the nearest end; an area one column wide reads as the
    // left end.
    const double fraction = width > 0.0 ? std::clamp((column - area.left) / width, 0.0, 1.0) : 0.0;
    if (!scale.logFrequency) return fraction * scale.lastHz;
    if (!(scale.firstHz > 0.0) || !(scale.lastHz > scale.firstHz)) return scale.firstHz;
    return scale.firstHz * std::pow(scale.lastHz / scale.firstHz, fraction);
}
