// The device library's notification that one half of its double buffer is
// full, from the gate to the published frame: the processing of one half
// buffer (raw ranges, axes, traces and each channel's measurements) between
// the transfer and the publishing.
#pragma once

#include "device/device_library.h"

struct AppState;

// The copy of the full half into the sample buffer, given as a parameter
// so that the core builds and is tested without the device library. The
// library's notification has no context, so the program's copy
// (UD_AI_AsyncDblBufferTransfer) needs none; a test's or a benchmark's
// passes its own signal's state.
struct HalfBufferTransfer {
    I16 (*copy)(void* context, U16 card, I16* buffer);
    void* context;
};

// One whole notification, on the device library's thread: while the gate
// (frame_exchange.h) is open, transfers the half buffer into
// block.Incoming(), processes the scans that the trigger chooses
// (acquisition/trigger_pass.h) and publishes the frame; a transfer that
// fails closes the gate instead and leaves its code for the status poll
// (frame_exchange.h), and nothing of that half buffer is processed. Returns
// whether it published a picture (the trigger may keep the last one
// instead); wholePlot then tells whether an axis changed, that is whether
// the whole plot control must be repainted. Without a picture,
// *statusChanged is set when the trigger's outcome changed (Normal and
// Single began to wait), so that the data area is repainted for it.
bool HandleHalfBuffer(AppState& state, HalfBufferTransfer transfer, bool& wholePlot,
                      bool* statusChanged = nullptr);

// Steps after the transfer: the picture's steps, then every list entry's
// measurements of the shown scans. Returns whether an axis changed.
bool ProcessHalfBuffer(AppState& state);

// The picture's steps alone: raw ranges, time axis, value axis, every
// trace. Returns whether an axis changed.
bool ProcessPicture(AppState& state);
