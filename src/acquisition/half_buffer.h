// The processing of one half buffer: raw ranges, axes, traces and each
// channel's measurements.
#pragma once

struct AppState;

// Steps after the transfer: the picture's steps, then every list entry's
// measurements of the whole half buffer. Returns whether an axis changed,
// that is whether the whole plot control must be repainted. Runs on the
// device library's thread.
bool ProcessHalfBuffer(AppState& state);

// The picture's steps alone: raw ranges, time axis, value axis, every
// trace. Returns whether an axis changed.
bool ProcessPicture(AppState& state);
