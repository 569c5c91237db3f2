#include "trigger/trigger_level.h"

#include <cmath>

#include "scaling/nice_step.h"

double FullScaleVolts(float voltsPerCount) { return 32768.0 * static_cast<double>(voltsPerCount); }

double ClampToRange(double volts, float voltsPerCount) {
    if (std::isnan(volts)) return 0.0;
    const double full = FullScaleVolts(voltsPerCount);
    return volts < -full ? -full : volts > full ? full : volts;
}

RangeLevel LevelOnRange(double levelVolts, float voltsPerCount) {
    if (!(voltsPerCount > 0.0f)) return RangeLevel{0, 0.0, false};
    const double volts = ClampToRange(levelVolts, voltsPerCount);
    // The nearest count, ties to even (RoundToInt); +full scale itself is one
    // count above the top, and the top count stands for it.
    const std::int64_t nearest = RoundToInt(volts / static_cast<double>(voltsPerCount));
    const auto counts = static_cast<std::int32_t>(nearest > 32767 ? 32767 : nearest);
    return RangeLevel{counts, volts, volts != levelVolts};
}
