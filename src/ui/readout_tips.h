// The tooltips that read values off the plot: each channel check box's
// measurements, and the readout that follows the mouse over the data area.
// Dialog thread only; the tooltips read the frame the picture was painted
// from, never the processing's state.
#pragma once

#include <windows.h>

// Prepared as the main dialog opens; each tooltip is made when the mouse
// first needs it. Forgetting them, as the dialog goes, destroys them and
// removes what watches the check boxes' mouse.
void CreateReadoutTips(HWND dialog);
void ForgetReadoutTips();

// The mouse over the dialog, in its client coordinates: over the data area
// the readout follows it, anywhere else it goes. The plot control is
// disabled, so the dialog hears the mouse over it.
void OnReadoutMouseMove(POINT point);
void OnReadoutMouseLeave();
// As a menu opens over them: the tooltips go, until the mouse moves again.
void HideReadoutTips();

// After a paint: the tooltips shown follow the new picture.
void RefreshReadoutTips();
