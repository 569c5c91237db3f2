// The mouse as a user moves it, and the tooltips it brings up.
#include <algorithm>
#include <vector>

#include "driver.h"

namespace driver {

namespace {

struct TooltipSearch {
  DWORD process;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTooltip(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<TooltipSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (owner == search.process && IsWindowVisible(window) && std::wstring(name) == L"tooltips_class32") {
    search.found.push_back(window);
  }
  return TRUE;
}

}  // namespace

bool MovePointer(HWND window, POINT client) {
  POINT screen = client;
  if (!ClientToScreen(window, &screen) || !SetCursorPos(screen.x, screen.y)) return false;
  // The move itself goes to the window as the system posts it. Under Wine
  // the pointer's own motion reaches a control under the channels' group
  // box only now and then.
  if (!PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y))) return false;
  return WaitUntil([&] {
    POINT at{};
    return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
  });
}

std::vector<HWND> ShownTooltipWindows(const Program& program) {
  TooltipSearch search{program.id, {}};
  if (program.started) EnumWindows(CollectTooltip, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::wstring> ShownTooltips(const Program& program) {
  std::vector<std::wstring> texts;
  for (HWND tip : ShownTooltipWindows(program)) texts.push_back(Text(tip));
  return texts;
}

std::wstring WaitForTooltip(const Program& program, const std::function<bool(const std::wstring&)>& wanted,
                           int timeoutMs) {
  std::wstring shown;
  WaitUntil(
      [&] {
        for (const std::wstring& text : ShownTooltips(program)) {
          if (!wanted(text)) continue;
          shown = text;
          return true;
        }
        return false;
      },
      timeoutMs);
  return shown;
}

bool WaitUntilNoTooltip(const Program& program, const std::function<bool(const std::wstring&)>& unwanted,
                        int timeoutMs) {
  return WaitUntil(
      [&] {
        const std::vector<std::wstring> texts = ShownTooltips(program);
        return std::none_of(texts.begin(), texts.end(), unwanted);
      },
      timeoutMs);
}

}  // namespace driver
