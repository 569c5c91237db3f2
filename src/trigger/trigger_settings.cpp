#include "trigger/trigger_settings.h"

#include <cmath>

#include "scaling/nice_step.h"

void WriteTriggerSettings(TriggerControl& control, TriggerSettings settings) {
    settings.levelCounts = ClampToFullScale(settings.levelCounts);
    std::lock_guard<std::mutex> hold(control.lock);
    control.settings = settings;
    control.singleFired = false;
}

TriggerSettings ReadTriggerSettings(TriggerControl& control, bool* singleFired) {
    std::lock_guard<std::mutex> hold(control.lock);
    if (singleFired != nullptr) *singleFired = control.singleFired;
    return control.settings;
}

void MarkSingleFired(TriggerControl& control) {
    std::lock_guard<std::mutex> hold(control.lock);
    control.singleFired = true;
}

bool SingleFired(TriggerControl& control) {
    std::lock_guard<std::mutex> hold(control.lock);
    return control.singleFired;
}

void RearmSingle(TriggerControl& control) {
    std::lock_guard<std::mutex> hold(control.lock);
    control.singleFired = false;
}

std::int32_t ClampToFullScale(std::int64_t counts) {
    if (counts < -32768) return -32768;
    if (counts > 32767) return 32767;
    return static_cast<std::int32_t>(counts);
}

std::int32_t LevelCountsFor(double volts, float voltsPerCount) {
    if (!(voltsPerCount > 0.0f) || std::isnan(volts)) return 0;
    // Beyond the int64 range RoundToInt has no answer; far beyond full
    // scale is full scale anyway.
    const double counts = volts / voltsPerCount;
    if (counts <= -32768.0) return -32768;
    if (counts >= 32767.0) return 32767;
    return ClampToFullScale(RoundToInt(counts));
}
