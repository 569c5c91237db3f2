// The plot's mouse and keys: a click gives the plot the keyboard focus, a
// press on a trigger mark drags it (the level mark at the data area's left
// edge, the position tick at its top), and with the focus Up and Down,
// Page Up and Page Down move the level. Every change is written to the
// trigger's settings at once and drawn at once. Dialog thread only.
#pragma once

#include <windows.h>

#include "cursors/cursors.h"
#include "trigger/trigger_settings.h"
#include "ui/plot_input_rules.h"
#include "ui/plot_input_zoom.h"

struct PlotPaint;

// The main dialog owns the record.
struct PlotInput {
    // The dialog holds the mouse's capture while any of these is not None or active.
    MarkGrab dragged = MarkGrab::None;
    CursorGrab cursor = CursorGrab::None;  // ui/plot_input_cursors.h
    PanDrag pan;
};

// At the dialog's start: the plot control, disabled in the template so
// that the dialog hears the mouse over it, is enabled so that it can hold
// the focus, and passes the mouse on to the dialog as before. It takes the
// focus only by a click, never by Tab.
void StartPlotInput(HWND plot);

// The dialog's mouse messages, at points in its client coordinates. A press
// over the plot takes the focus and grabs the mark under it, if any, or
// else a cursor while they are on, or else pans a zoomed picture; true
// while a mark or a cursor is dragged or the picture panned, so that the
// move is the drag's alone. shift: the press's message says Shift is held.
void OnPlotButtonDown(HWND dialog, POINT point, bool shift, PlotPaint& paint, PlotInput& input);
bool OnPlotMouseMove(HWND dialog, POINT point, PlotPaint& paint, PlotInput& input);
void OnPlotButtonUp(PlotInput& input);
// The capture went, by the release or otherwise: the drag ends where it is.
void OnPlotCaptureLost(PlotPaint& paint, PlotInput& input);

// A key of the dialog's loop: with the plot focused, the level keys move
// the level. True when the key was one of them.
bool TakePlotLevelKey(const MSG& message, PlotPaint& paint);

// Writes the settings, and has the plot show the level and the position
// where the user put them until a picture triggers there.
void SetTriggerByUser(PlotPaint& paint, const TriggerSettings& settings, bool dragging = false);

// The volts per count of the range the user has chosen, which clamps every
// level the user sets.
float ChosenVoltsPerCount();
