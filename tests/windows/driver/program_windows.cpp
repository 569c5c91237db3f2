// Finding the program's dialogs and message boxes. The programs of tests
// that run at the same time share one Wine desktop, so windows are told
// apart by the process that owns them, never by title alone.
#include <cwchar>

#include "driver.h"
#include "window_state.h"

namespace driver {
namespace {

// A message box's text is the static control with this id, on Windows and Wine.
constexpr int kMessageTextId = 0xFFFF;

struct Search {
  DWORD processId;
  std::vector<HWND> dialogs;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM context) {
  Search* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[16] = L"";
  GetClassNameW(window, className, 16);
  if (owner == search->processId && IsWindowVisible(window) && wcscmp(className, L"#32770") == 0) {
    search->dialogs.push_back(window);
  }
  return TRUE;
}

// In z-order, the frontmost first.
std::vector<HWND> VisibleDialogs(const Program& program) {
  Search search{program.id, {}};
  if (program.started) EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
  return search.dialogs;
}

bool IsMessageBox(HWND dialog) {
  HWND text = GetDlgItem(dialog, kMessageTextId);
  wchar_t className[16] = L"";
  return text != nullptr && GetClassNameW(text, className, 16) > 0 && _wcsicmp(className, L"Static") == 0;
}

std::wstring Caption(HWND window) {
  wchar_t caption[256] = L"";
  GetWindowTextW(window, caption, 256);
  return caption;
}

}  // namespace

HWND FindDialog(const Program& program, const std::wstring& title) {
  for (HWND dialog : VisibleDialogs(program)) {
    if (!IsMessageBox(dialog) && Caption(dialog) == title) return dialog;
  }
  return nullptr;
}

// Until a dialog has painted itself it has not finished what it queued for
// itself while opening: a paint comes only once no posted message waits.
HWND WaitForDialog(const Program& program, const std::wstring& title, int timeoutMs) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindDialog(program, title)) != nullptr || !IsRunning(program); }, timeoutMs);
  if (found != nullptr) WaitUntilPainted(found, timeoutMs);
  return found;
}

bool WaitUntilPainted(const Program& program, int timeoutMs) {
  for (HWND dialog : VisibleDialogs(program)) {
    if (!WaitUntilPainted(dialog, timeoutMs)) return false;
  }
  return true;
}

// The main window takes its first range from a command that it posts to
// itself while it opens; a click, which is sent, would overtake that command.
// The program is idle for the first time once its dialog's loop has run the
// queue dry, so the command has been handled by then. (After a card dialog,
// the program was idle before: there the paint alone has to do.)
HWND WaitForMainDialog(const Program& program, int timeoutMs) {
  HWND dialog = WaitForDialog(program, kMainTitle, timeoutMs);
  if (dialog != nullptr) WaitForInputIdle(program.process, static_cast<DWORD>(timeoutMs));
  return dialog;
}

HWND WaitForCardDialog(const Program& program, int timeoutMs) {
  return WaitForDialog(program, kCardTitle, timeoutMs);
}

std::vector<HWND> MessageBoxes(const Program& program) {
  std::vector<HWND> boxes;
  for (HWND dialog : VisibleDialogs(program)) {
    if (IsMessageBox(dialog)) boxes.push_back(dialog);
  }
  return boxes;
}

HWND WaitForMessageBox(const Program& program, int timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        std::vector<HWND> boxes = MessageBoxes(program);
        if (!boxes.empty()) found = boxes.front();
        return found != nullptr || !IsRunning(program);
      },
      timeoutMs);
  return found;
}

std::wstring MessageText(HWND box) { return Text(GetDlgItem(box, kMessageTextId)); }

HWND OwnerOf(HWND window) { return GetWindow(window, GW_OWNER); }

// A user reads a box before pressing its button. A press at once can
// overtake what the display says of the box taking the keyboard focus; the
// program (under Wine) then learns that its dialog lost the focus only once
// the dialog is in front again, and closes the next menu it opens.
constexpr DWORD kReadingMs = 250;

bool PressOk(const Program& program, HWND box, int timeoutMs) {
  HWND ok = GetDlgItem(box, IDOK);
  if (ok == nullptr || !WaitUntilPainted(box, timeoutMs)) return false;
  Sleep(kReadingMs);
  Deliver(program, ok, BM_CLICK, 0, 0, timeoutMs);
  // A hidden box still runs its loop; the next step waits for the dialog's.
  return WaitUntil([&] { return !IsWindow(box); }, timeoutMs);
}

}  // namespace driver
