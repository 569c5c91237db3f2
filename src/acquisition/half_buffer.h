// The processing of one half buffer: raw ranges, axes, traces.
#pragma once

struct AppState;

// Steps after the transfer: raw ranges, time axis, value axis, every trace.
// Returns whether an axis changed, that is whether the whole plot control
// must be repainted. Runs on the device library's thread.
bool ProcessHalfBuffer(AppState& state);
