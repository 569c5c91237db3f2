// The trigger's level as one run uses it: the user's volts, kept whatever
// the range, made into whole counts of the run's range and clamped to its
// full scale. Plain numbers, no state.
#pragma once

#include <cstdint>

// A range's full scale in volts: 32,768 counts, as -32768 reads -full scale.
double FullScaleVolts(float voltsPerCount);

// A level of volts within the range's full scale; a level that is no
// number is 0 V.
double ClampToRange(double volts, float voltsPerCount);

struct RangeLevel {
    std::int32_t counts;  // the nearest whole count, -32768 to 32767
    double volts;         // the level that the run triggers at, within full scale
    bool clamped;         // the user's level lay beyond the full scale
};
RangeLevel LevelOnRange(double levelVolts, float voltsPerCount);
