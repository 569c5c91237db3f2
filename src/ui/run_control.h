// Start, Stop and the status poll on the dialog's side: they run and end the
// acquisition (acquisition_control.h), tell the user what went wrong, show
// the granted rate in the field and keep or end the plot's picture. Dialog
// thread only.
#pragma once

#include <windows.h>

struct PlotPaint;

// Each takes the dialog's paint record, whose picture they keep over every
// end of a run and let go of at a start that runs.
void OnStart(HWND dialog, PlotPaint& paint);
void OnStop(HWND dialog, PlotPaint& paint);
// WM_TIMER of ID_STATUS_TIMER, which runs exactly while an acquisition does.
void OnStatusTimer(HWND dialog, PlotPaint& paint);
