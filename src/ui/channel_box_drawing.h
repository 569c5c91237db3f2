// The channel check boxes, drawn whole by the dialog at their custom-draw
// prepaint stage: the box and its tick, then the label in its channel's
// colour, with the focus frame when the box has the keyboard focus.
#pragma once

#include <windows.h>
#include <commctrl.h>

// Draws the box whose NM_CUSTOMDRAW this is; the dialog then answers
// CDRF_SKIPDEFAULT, so the control draws nothing of its own.
void DrawChannelBox(HWND dialog, const NMCUSTOMDRAW& draw);

// The same as a desktop without visual styles draws it, whatever style the
// control has: the path that a themed desktop never takes, drawn alone.
void DrawClassicChannelBox(HWND dialog, const NMCUSTOMDRAW& draw);
