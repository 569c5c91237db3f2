#include "window_state.h"

#include <vector>

#include "driver.h"

namespace driver {
namespace {

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
  return TRUE;
}

}  // namespace

bool HasSomethingToPaint(HWND window) {
  std::vector<HWND> windows{window};
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&windows));
  for (HWND each : windows) {
    if (GetUpdateRect(each, nullptr, FALSE)) return true;
  }
  return false;
}

bool IsActive(HWND window) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndActive == window;
}

// A reply to WM_NULL comes only once the window's thread has finished the
// handler it is in, so a paint in progress has ended too.
bool WaitUntilPainted(HWND window, int timeoutMs) {
  return WaitUntil(
      [&] {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &ignored) !=
                   0 &&
               !HasSomethingToPaint(window);
      },
      timeoutMs);
}

}  // namespace driver
