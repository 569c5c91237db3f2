// The user's trigger settings and their hand-over from the dialog thread,
// which writes them, to the device thread, which reads them once per half
// buffer.
//
// Ownership: `settings` and `singleFired` are guarded by `lock`. The dialog
// thread writes the settings; the processing reads a copy of them at the
// start of each half buffer and sets singleFired when it has published a
// Single picture. Nobody holds `lock` for longer than a copy of the record.
// Lock order: the gate's processingLock before this lock; frameLock and
// this lock are never held together.
#pragma once

#include <cstdint>
#include <mutex>

enum class TriggerEdge : std::uint8_t { Rising, Falling };
enum class TriggerMode : std::uint8_t { Auto, Normal, Single };

constexpr int kTriggerOff = -1;

struct TriggerSettings {
    int source = kTriggerOff;  // physical channel 0 to 3, or kTriggerOff
    TriggerEdge edge = TriggerEdge::Rising;
    TriggerMode mode = TriggerMode::Auto;
    std::int32_t levelCounts = 0;  // in counts of the range, within its full scale

    bool IsOn() const { return source != kTriggerOff; }
};

struct TriggerControl {
    std::mutex lock;
    TriggerSettings settings;  // guarded by lock
    // A Single picture was published; the processing publishes no other
    // until the settings are written again or the next start.
    bool singleFired = false;  // guarded by lock
};

// Dialog thread. Clamps the level to the full scale and re-arms Single.
void WriteTriggerSettings(TriggerControl& control, TriggerSettings settings);
// Either thread: a copy of the settings, and whether the Single picture is
// out, read together.
TriggerSettings ReadTriggerSettings(TriggerControl& control, bool* singleFired = nullptr);

// Device thread: marks the Single picture as published. Dialog thread:
// whether it was, so that the acquisition is stopped and the picture held.
void MarkSingleFired(TriggerControl& control);
bool SingleFired(TriggerControl& control);
// Dialog thread, at a start, with the gate closed: Single waits anew.
void RearmSingle(TriggerControl& control);

// A level in counts of the range: the nearest whole count to volts,
// clamped to the full scale, -32768 to 32767.
std::int32_t ClampToFullScale(std::int64_t counts);
std::int32_t LevelCountsFor(double volts, float voltsPerCount);
