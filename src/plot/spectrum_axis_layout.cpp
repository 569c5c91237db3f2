/*
 * Works out where the spectrum's frequency and level ticks go and what their labels say, without
 * drawing anything. Both axes place their ticks through the same SpectrumScale, and take the tick
 * and label offsets from the marks, measured from the data area's bottom or left edge. The results
 * are plain records whose count says how many entries hold a tick.
 */
#include "plot/spectrum_axis_layout.h"

#include <cmath>

#include "scaling/nice_step.h"

namespace {

// Under 1 Hz a decade takes one decimal for each zero after the point:
// "0.1", "0.01".
AxisLabel DecadeLabel(double hz) {
    const FrequencyUnit unit = DecadeUnitFor(hz);
    // The rounding takes up the logarithm's error: 0.01 Hz gives about 2, so two decimals.
    const int decimals = hz < 1.0 ? RoundToInt32(-std::log10(hz)) : 0;
    return FormatLabel(hz / unit.hertz, decimals, unit.prefix, false);
}

}  // namespace

TimeAxisTicks FrequencyAxisTicksOf(const SpectrumScale& scale, const PixelRect& area, const AxisMarks& marks) {
    TimeAxisTicks ticks = {};
    ticks.tickFrom = area.bottom + marks.timeTickFrom;
    ticks.tickTo = area.bottom + marks.timeTickTo;
    const FrequencyTicks frequencies =
        scale.logFrequency ? LogFrequencyTicks(scale.firstHz, scale.lastHz) : LinearFrequencyTicks(scale.lastHz);
    for (int i = 0; i < frequencies.count; ++i) {
        const double hz = frequencies.hz[i];
        ticks.columns[i] = RoundToInt32(ColumnOfFrequency(scale, area, hz));
        ticks.labels[i] = scale.logFrequency ? DecadeLabel(hz)
                                             : FormatLabel(hz / frequencies.unit.hertz, frequencies.decimals,
                                                           frequencies.unit.prefix, false);
    }
    ticks.count = frequencies.count;
    return ticks;
}

LevelAxisTicks LevelAxisTicksOf(const SpectrumScale& scale, const PixelRect& area, const AxisMarks& marks) {
    LevelAxisTicks ticks;
    ticks.longFrom = area.left - marks.longTickFrom;
    ticks.longTo = area.left - marks.longTickTo;
    ticks.labelRight = area.left - marks.valueLabelRight;
    const LevelScale& level = scale.level;
    // Written as negated comparisons so that a NaN is turned away too; the record then has its
    // offsets but no ticks.
    if (!(level.stepDb > 0.0) || !(level.topDb > level.floorDb)) return ticks;
    for (int k = 0; ticks.count < kMaxLevelTicks; ++k) {
        // Multiplied out from the floor, so that rounding errors do not add up from step to step.
        // A floor of -120, a step of 20 and a top of 0 give seven ticks, the top included.
        const double db = level.floorDb + k * level.stepDb;
        if (db > level.topDb) break;
        ticks.rows[ticks.count] = RoundToInt32(RowOfLevel(scale, area, db));
        ticks.labelBaselines[ticks.count] = ticks.rows[ticks.count] + marks.valueLabelBaseline;
        ticks.labels[ticks.count] = FormatLabel(db, 0, L"", true);
        ++ticks.count;
    }
    return ticks;
}
