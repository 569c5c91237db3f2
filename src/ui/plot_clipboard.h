// The plot's picture on the clipboard, as the paint draws it, as a
// device-independent bitmap, and its samples as text; and the key that puts
// the picture there. The clipboard is the user's:
// the program puts there only what it is asked to, and keeps nothing.
// Another program may keep it open: after about a second of trying, a
// message box over the owner says that it is in use and nothing was
// copied, and the clipboard keeps what it held.
#pragma once

#include <windows.h>

#include "scaling/pixel_rect.h"
#include "zoom/time_zoom.h"

struct PlotFrame;
struct PlotPaint;
struct SpectrumPass;

// The picture that the record's last paint drew, drawn again by the paint
// into a bitmap of the plot control's size: the same pixels whether the
// control is on the screen, partly off it or covered. False when nothing
// was copied.
bool CopyPlotPicture(HWND owner, HWND plot, PlotPaint& paint, const PixelRect& dataArea);

// The frame's scans as Unicode text (readout/data_text.h) with the user's
// decimal separator; false when it has none, or nothing was copied.
bool CopyPlotData(HWND owner, const PlotFrame& frame, ShownSpan span = ShownSpan{0, INT32_MAX});

// The spectrum's bins as Unicode text (readout/spectrum_text.h) with the
// user's decimal separator; false when it has none, or nothing was copied.
bool CopySpectrumData(HWND owner, const SpectrumPass& spectrum);

// Ctrl+C, which copies the picture while the focus is in the main dialog
// and not in the rate field (whose text it copies as always).
bool IsCopyChord(const MSG& message);
