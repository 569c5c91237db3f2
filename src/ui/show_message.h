// Message boxes built from the string table: every failure the program
// reports, and the About box, go through ShowMessage.
#pragma once

#include <windows.h>

#include <cstdarg>

// Room for a message of 255 characters and its terminating zero.
constexpr int kMessageChars = 256;

// Loads text id, fills its placeholders ("%d" takes an int) and shows it in a
// modal box titled with appState.caption. Returns the box's result.
int ShowMessage(HWND owner, UINT id, UINT type, ...);
int ShowMessageV(HWND owner, UINT id, UINT type, va_list args);

// Formats into out, keeping the first 255 characters of a longer result;
// returns the length of the text in out.
int FormatMessageText(wchar_t (&out)[kMessageChars], const wchar_t* format, va_list args);
