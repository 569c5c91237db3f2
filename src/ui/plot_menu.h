// The plot's context menu and its keys: the trigger's settings, Hold, the
// measurements table and the copies to the clipboard.
// Dialog thread only.
#pragma once

#include <windows.h>

#include "plot/trigger_status.h"

struct PlotPaint;
struct ReadoutTips;

// A key of the main dialog's loop, whichever control has the focus: Pause
// ticks or unticks Hold, and the menu keys open the plot's menu. True when
// the key was the menu's.
bool TakePlotMenuKey(HWND dialog, const MSG& message, PlotPaint& paint);

// WM_CONTEXTMENU: opens the menu where the plot control was right-clicked,
// or at its centre from the keyboard (Shift+F10, the menu key). False when
// the point lies off the plot, so that the message takes its usual course.
// The menu reads and sets the picture of the dialog's paint record.
bool OnPlotContextMenu(HWND dialog, LPARAM screenPoint, PlotPaint& paint, ReadoutTips& tips);

// The trigger as the status line tells of it, read now; before every paint.
TriggerView CurrentTriggerView();

// A channel box was ticked or unticked: a trigger source may now be, or no
// longer be, one that Start acquires, which the status line says.
void OnChannelsChanged();

// At each status poll of a running acquisition: once its Single picture is
// out, holds it and returns true, and the dialog stops the acquisition.
bool HoldSinglePicture(PlotPaint& paint);
