// "Level...": a small modal dialog that asks for the trigger level in
// volts, in the value axis's notation with the user's decimal separator.
// Dialog thread only.
#pragma once

#include <windows.h>

#include <optional>

// Opens with levelVolts. A number outside the range of voltsPerCount is
// clamped to it, and the dialog stays open to say so, with the clamped
// value in the field; text that is no number brings a message and changes
// nothing. The level taken by OK, within the range; nothing when cancelled.
std::optional<double> AskTriggerLevel(HWND owner, double levelVolts, float voltsPerCount);

// The main dialog is closing: an open level dialog ends as cancelled, so
// that its loop, which runs inside the main dialog's, lets that one end.
void EndLevelDialog();
