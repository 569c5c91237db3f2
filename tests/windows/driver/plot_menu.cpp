// The plot's context menu as a user opens it with the mouse and walks it
// with the keyboard, and the popup menus that a program shows.
#include <string>
#include <vector>

#include "driver.h"
#include "resource.h"

namespace driver {
namespace {

// Works the plot by posting mouse messages to the dialog, with points converted from the plot's
// corner to the dialog's client coordinates. Posting doesn't wait for the program to handle
// anything, so the menu functions poll: they look for visible popup windows of the program's
// process, post keys to the dialog, then look again. A menu has to be opened first, as by a right
// click, or choosing from it times out and returns false.
struct MenuSearch {
  DWORD process;
  std::vector<HWND> found;
};

BOOL CALLBACK FindMenu(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<MenuSearch*>(context);
  wchar_t name[16] = {};
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search.process && IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
      std::wstring(name) == L"#32768") {
    search.found.push_back(window);
  }
  // Going on after a match collects a menu and its open submenus alike, so the count is the depth
  // of open menus.
  return TRUE;
}

}  // namespace

namespace {

// A point of the plot control in the dialog's client coordinates.
LPARAM InDialog(HWND dialog, POINT inPlot) {
  RECT plot;
  GetWindowRect(Control(dialog, IDC_PLOT), &plot);
  POINT at{plot.left + inPlot.x, plot.top + inPlot.y};
  ScreenToClient(dialog, &at);
  return MAKELPARAM(at.x, at.y);
}

}  // namespace

void RightClickPlot(HWND dialog, POINT inPlot) {
  const LPARAM where = InDialog(dialog, inPlot);
  PostMessageW(dialog, WM_RBUTTONDOWN, MK_RBUTTON, where);
  PostMessageW(dialog, WM_RBUTTONUP, 0, where);
}

void DragOnPlot(HWND dialog, POINT from, POINT to) {
  constexpr int kSteps = 8;
  PostMessageW(dialog, WM_MOUSEMOVE, 0, InDialog(dialog, from));
  PostMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, InDialog(dialog, from));
  for (int step = 1; step <= kSteps; ++step) {
    // Multiplying before dividing keeps the integer steps even and lands the last one exactly on
    // the end: from 10 to 30, step 1 gives 10 + 20 / 8 = 12 and step 8 gives 30.
    const POINT at{from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps};
    PostMessageW(dialog, WM_MOUSEMOVE, MK_LBUTTON, InDialog(dialog, at));
  }
  PostMessageW(dialog, WM_LBUTTONUP, 0, InDialog(dialog, to));
}

void ClickPlot(HWND dialog, POINT inPlot, WPARAM keys) {
  const LPARAM where = InDialog(dialog, inPlot);
  PostMessageW(dialog, WM_MOUSEMOVE, keys, where);
  PostMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON | keys, where);
  PostMessageW(dialog, WM_LBUTTONUP, keys, where);
}

void WheelOnPlot(HWND dialog, POINT inPlot, int notches) {
  RECT plot;
  GetWindowRect(Control(dialog, IDC_PLOT), &plot);
  // Unlike the other mouse messages, the wheel message carries screen coordinates, so this point
  // skips the conversion.
  const LPARAM onScreen = MAKELPARAM(plot.left + inPlot.x, plot.top + inPlot.y);
  PostMessageW(dialog, WM_MOUSEMOVE, 0, InDialog(dialog, inPlot));
  const int step = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
  // One message goes out for each notch: -3 posts three backward steps, 0 posts none.
  for (int i = 0; i != notches; i += notches > 0 ? 1 : -1)
    PostMessageW(dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, step), onScreen);
}

void DoubleClickPlot(HWND dialog, POINT inPlot) {
  const LPARAM where = InDialog(dialog, inPlot);
  PostMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(dialog, WM_LBUTTONUP, 0, where);
  // Windows makes no double click out of posted presses, so the second press is posted as one.
  PostMessageW(dialog, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
  PostMessageW(dialog, WM_LBUTTONUP, 0, where);
}

// EnumWindows goes from the front to the back.
std::vector<HWND> ShownMenus(const Program& program) {
  MenuSearch search{program.id, {}};
  EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int OpenMenus(const Program& program) { return static_cast<int>(ShownMenus(program).size()); }

bool CloseMenus(const Program& program, HWND dialog) {
  // Escape closes one level at a time. With a submenu open, the first wait runs its full second
  // before the next Escape; with no menu open, nothing is posted.
  for (int i = 0; i < 3 && OpenMenus(program) > 0; ++i) {
    PostKey(dialog, VK_ESCAPE);
    WaitUntil([&] { return OpenMenus(program) == 0; }, 1000);
  }
  return OpenMenus(program) == 0;
}

bool ChooseFromMenu(const Program& program, HWND dialog, const std::wstring& mnemonics) {
  if (!WaitUntil([&] { return OpenMenus(program) > 0; })) return false;
  for (wchar_t key : mnemonics) PostChar(dialog, key);
  return WaitUntil([&] { return OpenMenus(program) == 0; });
}

bool TryGreyedMenuItem(const Program& program, HWND dialog, const std::wstring& mnemonics) {
  if (!WaitUntil([&] { return OpenMenus(program) > 0; })) return false;
  for (wchar_t key : mnemonics) PostChar(dialog, key);
  // A greyed item leaves the menu open, so there is no closing to wait for. The result tells only
  // whether the menus are gone at the end; whether the item did anything is for the caller to
  // check.
  Sleep(300);
  return CloseMenus(program, dialog);
}

}  // namespace driver
