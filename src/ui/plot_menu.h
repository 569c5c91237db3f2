// The plot's context menu and its keys: the trigger's settings, Hold, the
// measurements table and the copies to the clipboard.
// Dialog thread only.
#pragma once

#include <windows.h>

// Set-up and teardown with the main dialog: the menu's keys (Pause: Hold).
void StartPlotMenu(HWND dialog);
void EndPlotMenu();

// WM_CONTEXTMENU: opens the menu where the plot control was right-clicked,
// or at its centre from the keyboard (Shift+F10, the menu key). False when
// the point lies off the plot, so that the message takes its usual course.
bool OnPlotContextMenu(HWND dialog, LPARAM screenPoint);

// At each status poll of a running acquisition: once its Single picture is
// out, holds it and returns true, and the dialog stops the acquisition.
bool HoldSinglePicture();
