// The stand-in for a program that opens the clipboard and does not let go:
// clipboard_holder.exe opens it, makes the event named after its own
// process, and keeps the clipboard open until that event is set.
#pragma once

#include <windows.h>

#include <string>

// The event that releases the holder whose process id is given.
inline std::wstring ClipboardReleaseEventName(DWORD holderProcessId) {
    return L"osvaro-clipboard-holder-" + std::to_wstring(holderProcessId);
}
