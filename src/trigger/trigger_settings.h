// The user's trigger settings and their hand-over from the dialog thread,
// which writes them, to the device thread, which reads them once per half
// buffer.
//
// Ownership: `settings`, `singleFired` and `forced` are guarded by `lock`.
// The dialog thread writes the settings (the menu, the level dialog, the
// dragged marks and the level keys, each by WriteTriggerSettings) and forces
// a picture; the processing reads a copy of the settings and takes the
// forced picture at the start of each half buffer, and sets singleFired when
// it has published a Single picture. Nobody holds `lock` for longer than a
// copy of the record.
// Lock order: the gate's processingLock before this lock; frameLock and
// this lock are never held together.
#pragma once

#include <cstdint>
#include <mutex>

enum class TriggerEdge : std::uint8_t { Rising, Falling };
enum class TriggerMode : std::uint8_t { Auto, Normal, Single };

constexpr int kTriggerOff = -1;

// Where the crossing sits unless the user moves it: a tenth of the data
// area's width from its left edge.
constexpr std::int32_t kDefaultTriggerPercent = 10;

struct TriggerSettings {
    int source = kTriggerOff;  // physical channel 0 to 3, or kTriggerOff
    TriggerEdge edge = TriggerEdge::Rising;
    TriggerMode mode = TriggerMode::Auto;
    // In volts, whatever the range: a change of range keeps the voltage,
    // and each run makes its counts from its own range (trigger_level.h).
    double levelVolts = 0.0;
    // Where the crossing sits, in percent of the data area's width from its
    // left edge (trigger_position.h).
    std::int32_t positionPercent = kDefaultTriggerPercent;

    bool IsOn() const { return source != kTriggerOff; }
};

struct TriggerControl {
    std::mutex lock;
    TriggerSettings settings;  // guarded by lock
    // A Single picture was published; the processing publishes no other
    // until the settings are written again or the next start.
    bool singleFired = false;  // guarded by lock
    // "Force trigger": the next half buffer gives a picture in Normal and
    // Single, crossing or not; taken by the first half buffer after it.
    bool forced = false;  // guarded by lock
};

// Dialog thread. Keeps the level as given (a level that is no number is
// 0 V), the position within 0 to 100 %, and re-arms Single.
void WriteTriggerSettings(TriggerControl& control, TriggerSettings settings);
// Either thread: a copy of the settings.
TriggerSettings ReadTriggerSettings(TriggerControl& control);

// What one half buffer takes of the trigger, under one hold of the lock:
// the settings, whether the Single picture is out, and whether a picture
// was forced since the last half buffer (taken, so that it shows once).
struct TriggerTaken {
    TriggerSettings settings;
    bool singleFired;
    bool forced;
};
// Device thread, at the start of each half buffer.
TriggerTaken TakeTriggerForHalfBuffer(TriggerControl& control);

// Device thread: marks the Single picture as published. Dialog thread:
// whether it was, so that the acquisition is stopped and the picture held.
void MarkSingleFired(TriggerControl& control);
bool SingleFired(TriggerControl& control);
// Dialog thread, at a start, with the gate closed: Single waits anew, and
// a picture forced before it is forgotten.
void RearmSingle(TriggerControl& control);

// Dialog thread: the next half buffer shows, crossing or not.
void ForceTrigger(TriggerControl& control);

