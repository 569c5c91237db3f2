// The tooltips that read values off the plot: each channel check box's
// measurements, and the readout that follows the mouse over the data area.
// Dialog thread only; the tooltips read the frame the picture was painted
// from, never the processing's state.
#pragma once

#include <windows.h>

#include "cursors/cursors.h"
#include "plot/zoomed_frame.h"
#include "readout/readout.h"

struct PlotFrame;
struct PlotPaint;

// One tracking tooltip, shown and placed by the program itself: the
// comctl32 tooltip's own hit test does not see through the channels' group
// box under Wine. The tooltips have no owner window, so that the dialog's
// own place in the order of windows stays the dialog's alone;
// ForgetReadoutTips destroys them.
struct TrackingTip {
    HWND window = nullptr;  // made when first needed
    bool shown = false;
};

// Each tooltip is made when the mouse first needs it, so that a window
// whose readout is never used holds no more windows than it always did.
// The main dialog owns the record; the check boxes' watch refers to it.
struct ReadoutTips {
    HWND dialog = nullptr;
    // What the paints show: the frame or its zoomed span, the view and its
    // areas, the measurements (between the cursors, when asked for) and
    // the spectrum.
    const PlotPaint* paint = nullptr;
    TrackingTip box;                   // a check box's measurements
    TrackingTip cursor;                // the readout over the data area
    HWND boxUnderMouse = nullptr;
    POINT lastMouse = {-1, -1};     // over the dialog, in its client coordinates
    POINT lastBoxMouse = {-1, -1};  // over a check box, in screen coordinates
    // The texts the tooltips show.
    MeasurementsText boxText = {};
    ReadoutText cursorText = {};
};

// Prepared as the main dialog opens, reading the frame that its paints
// draw; each tooltip is made when the mouse first needs it. Forgetting them,
// as the dialog goes, destroys them and removes what watches the check
// boxes' mouse.
void CreateReadoutTips(ReadoutTips& tips, HWND dialog, const PlotPaint& paint);
void ForgetReadoutTips(ReadoutTips& tips);

// The mouse over the dialog, in its client coordinates: over the data area
// the readout follows it, anywhere else it goes. Over the spectrum it reads
// the bin under the pointer, over the time picture the column. The plot control is
// transparent to the mouse (ui/plot_input.h), so the dialog hears the mouse
// over it.
void OnReadoutMouseMove(ReadoutTips& tips, POINT point);
void OnReadoutMouseLeave(ReadoutTips& tips);
// As a menu opens over them: the tooltips go, until the mouse moves again.
void HideReadoutTips(ReadoutTips& tips);

// After a paint: the tooltips shown follow the new picture.
void RefreshReadoutTips(ReadoutTips& tips);
