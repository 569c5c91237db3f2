// Opens the clipboard, as a program that is slow to let go of it does, and
// keeps it open until released (clipboard_holder.h) or for a minute at
// most. The clipboard is opened with a window of its own, so that others
// see who holds it; the event is made once the clipboard is held, so that
// its existence says the clipboard is taken.
#include <windows.h>

#include "clipboard_holder.h"

int wmain() {
    constexpr DWORD kLongestHoldMs = 60000;
    HWND owner = CreateWindowExW(0, L"STATIC", L"clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
    if (owner == nullptr || !OpenClipboard(owner)) return 1;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, ClipboardReleaseEventName(GetCurrentProcessId()).c_str());
    if (release == nullptr) return 2;
    WaitForSingleObject(release, kLongestHoldMs);
    CloseClipboard();
    CloseHandle(release);
    DestroyWindow(owner);
    return 0;
}
