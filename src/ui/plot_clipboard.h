// The plot's picture on the clipboard, as the control shows it, as a
// device-independent bitmap, and its samples as text; and the key that puts
// the picture there. The clipboard is the user's:
// the program puts there only what it is asked to, and keeps nothing.
#pragma once

#include <windows.h>

struct PlotFrame;

// The plot control's pixels as shown now; false when the clipboard or the
// memory could not be had.
bool CopyPlotPicture(HWND owner, HWND plot);

// The frame's scans as Unicode text (readout/data_text.h); false when it has
// none, or the clipboard or the memory could not be had.
bool CopyPlotData(HWND owner, const PlotFrame& frame);

// Ctrl+C, which copies the picture while the focus is in the main dialog
// and not in the rate field (whose text it copies as always).
bool IsCopyChord(const MSG& message);
