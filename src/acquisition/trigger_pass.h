// The trigger's part in the processing of one half buffer: where the
// transfer writes, which scans the picture shows, and keeping the previous
// half buffer beside the current one. Device thread, inside the gate.
//
// While a source is chosen and acquired, the sample block holds two half
// buffers: the previous one in its first half, the current one, which the
// transfer writes, in its second. A picture is then scansPerHalf scans from
// block.firstRow, anywhere from the previous half buffer's first scan to the
// current one's. After each half buffer the current one becomes the
// previous: it stays where it lies (in the block's buffer, or in the buffer
// that its picture handed over, which nobody writes). Lying where the next
// transfer writes, it is copied to the first half of the block's buffer
// before; lying elsewhere, the search reads it in place, and only the scans
// of it that the picture shows are copied to the first half after. With the
// trigger off the transfer writes the first half, which the picture shows,
// and nothing is copied.
#pragma once

#include <cstdint>

#include "trigger/trigger_settings.h"

struct AppState;

// What the trigger asks of one half buffer, read once at its start.
struct TriggerPass {
    TriggerSettings settings;
    bool singleFired = false;
    // "Force trigger" was chosen: Normal and Single show this half buffer
    // whether it crosses or not.
    bool forced = false;
    int source = -1;  // list position of the source; -1 while off or not acquired
    // Where the transfer writes; the buffer keeps the scans there once its
    // picture has handed it over.
    const std::int16_t* incoming = nullptr;
};

// Before the transfer: reads the settings, points the transfer and brings
// the previous half buffer to the first half if the trigger searches it and
// the transfer would write over it.
TriggerPass BeginTriggerPass(AppState& state);

// After the transfer: sets block.firstRow (with the previous half buffer's
// scans from there in place), the trigger mark and the trigger's outcome.
// False when this half buffer gives no new picture: without a crossing in
// Normal and Single (the outcome is then Waiting), unless forced, and in
// Single once its picture is out.
bool ChooseShownScans(AppState& state, const TriggerPass& pass);

// After the picture (published or not): the current half buffer becomes
// the previous one (with its extremes, where its picture found them), and
// a published Single picture, triggered or forced, is marked as such.
void EndTriggerPass(AppState& state, const TriggerPass& pass, bool published);
