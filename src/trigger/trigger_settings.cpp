/*
 * Passes trigger settings and two flags between threads through one TriggerControl. Each function
 * holds the lock just for its own copy or flag change. A forced picture stays pending until a half
 * buffer takes it or rearming drops it, and writing new settings leaves it in place.
 */
#include "trigger/trigger_settings.h"

#include <cmath>

#include "trigger/trigger_position.h"

void WriteTriggerSettings(TriggerControl& control, TriggerSettings settings) {
    if (std::isnan(settings.levelVolts)) settings.levelVolts = 0.0;
    settings.positionPercent = ClampTriggerPercent(settings.positionPercent);
    std::lock_guard<std::mutex> hold(control.lock);
    control.settings = settings;
    control.singleFired = false;
}

TriggerSettings ReadTriggerSettings(TriggerControl& control) {
    std::lock_guard<std::mutex> hold(control.lock);
    return control.settings;
}

TriggerTaken TakeTriggerForHalfBuffer(TriggerControl& control) {
    std::lock_guard<std::mutex> hold(control.lock);
    const TriggerTaken taken{control.settings, control.singleFired, control.forced};
    // Cleared under the same hold as the copy, so a force arriving from the other thread is never
    // lost in between.
    control.forced = false;
    return taken;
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
    control.forced = false;
}

void ForceTrigger(TriggerControl& control) {
    std::lock_guard<std::mutex> hold(control.lock);
    control.forced = true;
}

