// The cursors' mouse and keys, while the time cursors are on: a press in
// the data area takes the cursor under it, or places A there (B with
// Shift), and the moves drag it; with the plot focused Tab hands the
// keyboard's hold from one time cursor to the other, and Left and Right
// move the held one by a column, or a sample where samples are drawn.
// Every change is drawn at once. Dialog thread only.
#pragma once

#include <windows.h>

#include "cursors/cursors.h"

struct PlotPaint;

// A press at a point of the plot control; true when it took a cursor,
// which the moves then drag until the capture goes.
bool GrabCursor(POINT inPlot, bool shift, PlotPaint& paint, CursorGrab& grabbed);
void DragCursor(POINT inPlot, PlotPaint& paint, CursorGrab grabbed);

// A key of the dialog's loop; true when it was the cursors'.
bool TakePlotCursorKey(const MSG& message, PlotPaint& paint);

// A Cursors item: the mode, with the cursors that come on placed in the
// span shown.
void SetCursorMode(PlotPaint& paint, CursorMode mode);
