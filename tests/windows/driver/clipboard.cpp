// Keys pressed together as a user presses them, and what the clipboard
// holds.
#include <cstring>
#include <string>
#include <vector>

#include "driver.h"

namespace driver {

// True means that every key event was queued, not that the program has acted on them; a caller
// still waits for the effect. For Ctrl and C the four events are Ctrl down, C down, C up, Ctrl up.
bool PressChord(HWND window, const std::vector<WORD>& keys) {
  // SendInput names no target: the keys go to whichever window has the foreground, so nothing is
  // sent until that is `window`.
  if (!SetForegroundWindow(window) || !WaitUntil([&] { return GetForegroundWindow() == window; })) return false;
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  // One call for the whole chord keeps other input from slipping in between its keys.
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

// Nothing also comes back when the clipboard cannot be opened or its bitmap has another format.
std::optional<Capture> ClipboardBitmap() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<Capture> capture;
  HANDLE data = GetClipboardData(CF_DIB);
  const auto* header = data ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(data)) : nullptr;
  if (header && header->biBitCount == 32 && header->biCompression == BI_RGB && header->biWidth > 0) {
    Capture c;
    c.width = header->biWidth;
    c.height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // With BI_RGB no colour masks follow the header, and rows of 32-bit pixels need no padding.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(header) +
                                                                header->biSize);
    c.pixels.resize(static_cast<std::size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y) {
      // Bottom-up unless the height is negative.
      const int row = header->biHeight < 0 ? y : c.height - 1 - y;
      for (int x = 0; x < c.width; ++x) {
        // In a bottom-up bitmap of height 3, y = 0 reads row 2. Clearing the high byte gives the
        // 0x00RRGGBB form that the window captures have.
        c.pixels[static_cast<std::size_t>(y) * c.width + x] =
            pixels[static_cast<std::size_t>(row) * c.width + x] & 0x00FFFFFF;
      }
    }
    capture = c;
  }
  if (header) GlobalUnlock(data);
  CloseClipboard();
  return capture;
}

std::optional<std::wstring> ClipboardText() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::wstring> text;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* chars = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (chars) {
    // Up to the null, within the memory's size.
    const std::size_t room = GlobalSize(data) / sizeof(wchar_t);
    // The block can be larger than its text, and the bound also ends the search when no null is
    // there.
    std::size_t length = 0;
    while (length < room && chars[length] != L'\0') ++length;
    text = std::wstring(chars, length);
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

bool PutClipboardText(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  // SetClipboardData takes movable memory, hence the handle and the lock around the copy.
  HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (global == nullptr) return false;
  if (void* into = GlobalLock(global)) {
    std::memcpy(into, text.c_str(), bytes);
    GlobalUnlock(global);
  }
  if (!OpenClipboard(nullptr)) {
    GlobalFree(global);
    return false;
  }
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_UNICODETEXT, global) != nullptr;
  CloseClipboard();
  // Once SetClipboardData succeeds the system owns the block; only a refused one is still ours to
  // free.
  if (!taken) GlobalFree(global);
  return taken;
}

bool ClearClipboard() {
  if (!OpenClipboard(nullptr)) return false;
  const bool emptied = EmptyClipboard() != 0;
  CloseClipboard();
  return emptied;
}

}  // namespace driver
