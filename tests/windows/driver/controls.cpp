// Working the program's controls from outside its process.
#include <algorithm>
#include <set>

#include "driver.h"

namespace driver {
namespace {

// A synchronous message that the program does not answer in this time is
// taken as unanswered: its dialog thread is busy or blocked.
constexpr UINT kAnswerMs = 5000;

// Tickets of the messages whose handling has finished. The replies arrive on
// the thread that sent the messages, while it looks at its own queue.
thread_local std::set<ULONG_PTR> handledTickets;

void CALLBACK NoteHandled(HWND, UINT, ULONG_PTR ticket, LRESULT) { handledTickets.insert(ticket); }

void ReceiveReplies() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

bool IsNewBox(const std::vector<HWND>& before, HWND box) {
  return std::find(before.begin(), before.end(), box) == before.end();
}

// Sends `message` and waits for its reply; false if none came in time.
bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG, kAnswerMs,
                             result) != 0;
}

}  // namespace

const char* ToString(Outcome outcome) {
  switch (outcome) {
    case Outcome::Handled: return "handled";
    case Outcome::MessageBoxShown: return "message box shown";
    case Outcome::TimedOut: return "timed out";
    case Outcome::ProgramEnded: return "program ended";
    case Outcome::Failed: return "failed";
  }
  return "?";
}

// A plain SendMessage would block for as long as the handler runs, and a
// handler that shows a message box runs until someone presses OK: the test
// itself. So the message goes out with a reply callback, and the wait also
// ends when a new message box appears.
Outcome Deliver(const Program& program, HWND target, UINT message, WPARAM wParam, LPARAM lParam,
                int timeoutMs) {
  static ULONG_PTR lastTicket = 0;
  const ULONG_PTR ticket = ++lastTicket;
  const std::vector<HWND> boxesBefore = MessageBoxes(program);
  if (target == nullptr || !SendMessageCallbackW(target, message, wParam, lParam, NoteHandled, ticket)) {
    return Outcome::Failed;
  }
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  for (;;) {
    ReceiveReplies();
    if (handledTickets.erase(ticket) != 0) return Outcome::Handled;
    for (HWND box : MessageBoxes(program)) {
      if (IsNewBox(boxesBefore, box)) return Outcome::MessageBoxShown;
    }
    if (!IsRunning(program)) {
      // A handler that ends the program (Cancel does) replies first; the
      // reply may have come since the look above.
      ReceiveReplies();
      return handledTickets.erase(ticket) != 0 ? Outcome::Handled : Outcome::ProgramEnded;
    }
    if (GetTickCount64() >= deadline) return Outcome::TimedOut;
    MsgWaitForMultipleObjects(1, &program.process, FALSE, 10, QS_ALLINPUT);
  }
}

HWND Control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

Outcome Click(const Program& program, HWND dialog, int id, int timeoutMs) {
  return Deliver(program, Control(dialog, id), BM_CLICK, 0, 0, timeoutMs);
}

Outcome ChooseComboItem(const Program& program, HWND dialog, int comboId, int index, int timeoutMs) {
  HWND combo = Control(dialog, comboId);
  Outcome moved = Deliver(program, combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, timeoutMs);
  if (moved != Outcome::Handled) return moved;
  return Deliver(program, dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo), timeoutMs);
}

std::wstring Text(HWND window) {
  DWORD_PTR length = 0;
  if (window == nullptr || !Ask(window, WM_GETTEXTLENGTH, 0, 0, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &copied)) return {};
  text.resize(std::min<std::size_t>(copied, length));
  return text;
}

bool SetText(HWND window, const std::wstring& text) {
  DWORD_PTR result = 0;
  return window != nullptr && Ask(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &result) &&
         result != 0;
}

bool IsChecked(HWND button) {
  DWORD_PTR state = 0;
  return button != nullptr && Ask(button, BM_GETCHECK, 0, 0, &state) && state == BST_CHECKED;
}

int ComboSelection(HWND combo) {
  DWORD_PTR selection = static_cast<DWORD_PTR>(CB_ERR);
  if (combo == nullptr || !Ask(combo, CB_GETCURSEL, 0, 0, &selection)) return CB_ERR;
  return static_cast<int>(static_cast<LRESULT>(selection));
}

std::vector<std::wstring> ComboItems(HWND combo) {
  std::vector<std::wstring> items;
  DWORD_PTR count = 0;
  if (combo == nullptr || !Ask(combo, CB_GETCOUNT, 0, 0, &count)) return items;
  for (WPARAM index = 0; index < count; ++index) {
    DWORD_PTR length = 0;
    if (!Ask(combo, CB_GETLBTEXTLEN, index, 0, &length) || static_cast<LRESULT>(length) == CB_ERR) break;
    std::wstring item(length + 1, L'\0');
    if (!Ask(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()), &length)) break;
    item.resize(length);
    items.push_back(item);
  }
  return items;
}

bool PostKey(HWND window, UINT virtualKey) {
  const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  const LPARAM released = (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return PostMessageW(window, WM_KEYDOWN, virtualKey, 1 | scanCode) &&
         PostMessageW(window, WM_KEYUP, virtualKey, 1 | scanCode | released);
}

bool PostChar(HWND window, wchar_t character) { return PostMessageW(window, WM_CHAR, character, 1); }

bool PostSysCommand(HWND window, WPARAM command) { return PostMessageW(window, WM_SYSCOMMAND, command, 0); }

// The close box sends its window SC_CLOSE.
bool PressCloseBox(HWND window) { return PostSysCommand(window, SC_CLOSE); }

}  // namespace driver
