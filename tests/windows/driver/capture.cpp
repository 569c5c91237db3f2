// Capturing a control's pixels from outside the program: a copy from the
// dialog's device context at the control's offset matches the screen pixel
// for pixel, while the control's own device context is readable only inside
// the program's process. The copy holds only what is visible, and the
// programs of parallel tests all open at the same place, so the dialog is
// made active and brought to the front first, under a lock that every test
// process shares, and the copy waits until the program has painted what
// became visible.
#include <utility>

#include "driver.h"
#include "plot/gdi_holders_win.h"
#include "plot/top_down_bitmap_win.h"
#include "png_file.h"
#include "resource.h"
#include "test_files.h"
#include "window_state.h"

namespace driver {
namespace {

constexpr const wchar_t* kCaptureLockName = L"osvaro-driver-capture";

bool IsTopmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

struct OwnedSearch {
  HWND owner;
  HWND found;
};
BOOL CALLBACK FindOwnedPopup(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<OwnedSearch*>(context);
  if (GetWindow(window, GW_OWNER) != search.owner || !IsWindowVisible(window) || !IsWindowEnabled(window))
    return TRUE;
  search.found = window;
  return FALSE;
}

// A window that a message box has disabled stays just below the box, and
// Wine moves the box in its place.
HWND MovedInPlaceOf(HWND window) {
  if (IsWindowEnabled(window)) return window;
  OwnedSearch search{window, nullptr};
  EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), FindOwnedPopup, reinterpret_cast<LPARAM>(&search));
  return search.found != nullptr ? search.found : window;
}

// The program's thread moves its own window; asynchronously, so that a busy
// program cannot hold the test.
bool SetTopmost(HWND window, bool topmost) {
  SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  return WaitUntil([&] { return IsTopmost(MovedInPlaceOf(window)) == topmost; });
}

// Copies the given part of what `source` shows.
Capture CopyPixels(HDC source, POINT origin, int width, int height) {
  Capture capture;
  if (source == nullptr || width <= 0 || height <= 0) return capture;
  BITMAPINFO format = TopDownBitmapInfo(width, height);
  const MemoryDc memory(source);
  void* bits = nullptr;
  const GdiObject<HBITMAP> bitmap(CreateDIBSection(memory.dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap.handle == nullptr) return capture;
  const Selection selection(memory.dc, bitmap.handle);
  if (BitBlt(memory.dc, 0, 0, width, height, source, origin.x, origin.y, SRCCOPY)) {
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    capture.width = width;
    capture.height = height;
    capture.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : capture.pixels) pixel &= 0x00FFFFFFu;
  }
  return capture;
}

// A window that a message box has disabled stays inactive: the box is the
// active one then.
bool ShowsAsActive(HWND window) { return !IsWindowEnabled(window) || IsActive(window); }

// Runs `copy` with `window` active (only the active window shows its
// keyboard focus), in front of every other and fully painted. Another
// program that opens a window meanwhile takes the activation away; the copy
// is taken again then.
Capture InFront(HWND window, const std::function<Capture()>& copy) {
  HANDLE lock = CreateMutexW(nullptr, FALSE, kCaptureLockName);
  if (lock == nullptr) return {};
  Capture capture;
  const DWORD taken = WaitForSingleObject(lock, 4 * kWaitMs);
  if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) {
    WaitUntil([&] {
      if (!ShowsAsActive(window)) SetForegroundWindow(window);
      WaitUntil([&] { return ShowsAsActive(window); }, 1000);
      capture = {};
      if (!SetTopmost(window, true) || !WaitUntilPainted(window)) return true;
      capture = copy();
      return ShowsAsActive(window);
    });
    SetTopmost(window, false);
    ReleaseMutex(lock);
  }
  CloseHandle(lock);
  return capture;
}

}  // namespace

Capture CaptureControl(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  RECT client{};
  if (control == nullptr || !GetClientRect(control, &client)) return {};
  POINT origin{0, 0};
  MapWindowPoints(control, dialog, &origin, 1);
  return InFront(dialog, [&] {
    const WindowDc screen(dialog);
    return CopyPixels(screen.dc, origin, client.right, client.bottom);
  });
}

Capture CaptureWindow(HWND window) {
  RECT frame{};
  if (!GetWindowRect(window, &frame)) return {};
  return InFront(window, [&] {
    const WindowDc screen(window, GetWindowDC(window));
    return CopyPixels(screen.dc, POINT{0, 0}, frame.right - frame.left, frame.bottom - frame.top);
  });
}

// A menu that has painted reaches the screen only when its thread next
// finds its queue empty and hands the picture to the display: until then
// the screen shows what lies beneath. Two reads a moment apart that agree
// have seen the menu, not the window under it.
Capture CaptureMenu(HWND menu) {
  constexpr DWORD kMomentMs = 50;
  RECT frame{};
  if (!GetWindowRect(menu, &frame)) return {};
  const auto read = [&] {
    if (!WaitUntilPainted(menu)) return Capture{};
    const WindowDc screen(menu, GetWindowDC(menu));
    return CopyPixels(screen.dc, POINT{0, 0}, frame.right - frame.left, frame.bottom - frame.top);
  };
  Capture last = read();
  WaitUntil([&] {
    Sleep(kMomentMs);
    Capture now = read();
    const bool agree = now.width > 0 && now.pixels == last.pixels;
    last = std::move(now);
    return agree;
  });
  return last;
}

Capture CapturePlot(HWND dialog) { return CaptureControl(dialog, IDC_PLOT); }

std::wstring SaveCapture(const Capture& capture, const std::string& label) {
  const std::wstring path = OutputFile(RunningTestName() + "-" + label, L".png");
  return WritePng(path, capture.width, capture.height, capture.pixels) ? path : std::wstring();
}

}  // namespace driver
