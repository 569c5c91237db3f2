// Zoom and pan in time with the mouse and the keys: the wheel over the data
// area zooms about the pointer, + and - (the plot focused) about the data
// area's centre or, with the trigger on, its trigger point; a drag with the
// left button and the left and right arrows pan; a double-click and Home
// show the whole picture. Each change is drawn at once. Dialog thread only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "zoom/time_zoom.h"

struct PlotPaint;

// WM_MOUSEWHEEL at the dialog (its point on the screen): true when it was
// over the data area, and zoomed or tried to.
bool OnPlotWheel(WPARAM wParam, LPARAM screenPoint, PlotPaint& paint);

// WM_LBUTTONDBLCLK at a point of the dialog's client area: over the data
// area, the whole picture again.
void OnPlotDoubleClick(HWND dialog, POINT point, PlotPaint& paint);

// A key of the dialog's loop: with the plot focused, + and - (as typed),
// the left and right arrows and Home. True when the key was one of them.
bool TakePlotZoomKey(const MSG& message, PlotPaint& paint);

// A drag that pans, from a press at pixel x of the plot control.
struct PanDrag {
    bool active = false;
    std::int32_t fromX = 0;
    TimeZoom from;
    SpanColumns columns;
};

// A press at pixel x of the plot control over a zoomed picture begins a
// drag that pans; false over the whole picture, which does not pan.
bool BeginPan(PanDrag& drag, const PlotPaint& paint, std::int32_t x);
// The drag's pointer at pixel x of the plot control.
void PanTo(const PanDrag& drag, PlotPaint& paint, std::int32_t x);

// Shows the whole picture from the next paint on; a new run starts so.
void ShowWholePicture(PlotPaint& paint);
