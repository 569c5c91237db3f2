// The DPI a window is laid out for, and the thread's awareness of each
// monitor's own DPI.
#pragma once

#include <windows.h>

// The window's DPI where Windows keeps one for each window (from Windows 10
// 1607 on), which follows the monitor it was moved to; else the screen's.
int WindowDpi(HWND window);

// Windows that the calling thread makes from now on are told of a move to
// a monitor of another DPI (WM_DPICHANGED) and lay themselves out again;
// nothing changes on one monitor, or where Windows has no such awareness.
void AwareOfEachMonitorsDpi();
