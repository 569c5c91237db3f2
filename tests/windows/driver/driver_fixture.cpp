// The driver's own test subject: a dialog whose controls say in a text field
// what happened to them, a picture of known colours, a button that shows a
// message box, and buttons that leak and hang on purpose. It reads OSVARO_SIM
// ("colour=RRGGBB" paints the picture's left half) and, when it ends, writes
// what it saw to OSVARO_SIM_REPORT, as the simulator does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "plot/gdi_holders_win.h"

namespace {

// Red unless ReadSettings replaces it before the dialog opens. OnDrawItem reads it at each paint.
COLORREF leftColour = RGB(255, 0, 0);
const COLORREF kRightColour = RGB(0, 0, 255);

std::wstring Environment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value != nullptr ? value : L"";
}

// The first call only measures and the second converts. The length is passed explicitly, so no
// terminator is counted and none ends up inside the string. Empty text returns early because the
// conversion call rejects a length of zero.
std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                 nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}

void ReadSettings() {
  const std::wstring sim = Environment(L"OSVARO_SIM");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; any other setting leaves the colour as it is.
  if (sim.rfind(L"colour=", 0) == 0) {
    // The 7 skips "colour=". For "colour=00FF80" the number is 0x00FF80, which splits into red 0,
    // green 255 and blue 128. The split is needed because a COLORREF keeps red in its lowest byte,
    // the reverse of RRGGBB.
    const unsigned long rgb = wcstoul(sim.c_str() + 7, nullptr, 16);
    leftColour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
}

// Writes one key=value pair a line, the form that ReadReport in program.cpp takes apart. Without a
// report path, or when the file cannot be opened, nothing is written and the program ends as
// usual.
void WriteReport(INT_PTR result) {
  const std::wstring path = Environment(L"OSVARO_SIM_REPORT");
  FILE* report = path.empty() ? nullptr : _wfopen(path.c_str(), L"wb");
  if (report == nullptr) return;
  const std::wstring searchPath = Environment(L"PATH");
  // Only the first PATH entry is reported, which is where EnvironmentFor puts the library folder.
  // With no ';' in PATH, find gives npos and substr takes the whole value.
  std::fprintf(report, "sim=%s\npath_first=%s\nresult=%d\n", Narrow(Environment(L"OSVARO_SIM")).c_str(),
               Narrow(searchPath.substr(0, searchPath.find(L';'))).c_str(), static_cast<int>(result));
  std::fclose(report);
}

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[128] = L"";
  GetDlgItemTextW(dialog, id, text, 128);
  return text;
}

void Echo(HWND dialog, const std::wstring& text) { SetDlgItemTextW(dialog, FIXTURE_ECHO, text.c_str()); }

// Ten brushes and 32 MiB of touched memory, never given back.
void Leak() {
  // Static, so the blocks outlive the call and add up: three presses hold 96 MiB and thirty
  // brushes.
  static std::vector<std::vector<char>> kept;
  for (int i = 0; i < 10; ++i) CreateSolidBrush(RGB(i, i, i));
  kept.emplace_back(32u << 20, '\1');
}

INT_PTR OnInitDialog(HWND dialog) {
  for (const wchar_t* item : {L"alpha", L"beta", L"gamma"}) {
    SendDlgItemMessageW(dialog, FIXTURE_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  // Selecting from code sends no CBN_SELCHANGE, so the echo field stays untouched until a user or
  // the driver picks an item.
  SendDlgItemMessageW(dialog, FIXTURE_LIST, CB_SETCURSEL, 0, 0);
  AppendMenuW(GetSystemMenu(dialog, FALSE), MF_STRING, FIXTURE_ABOUT, L"About");
  return TRUE;
}

// The command holds the control's id in its low word and the notification in its high word. A
// button click is notification 0, so the bare id matches it; the list and the field need their
// notification packed in, or their other notifications would match too.
void OnCommand(HWND dialog, WPARAM command) {
  switch (command) {
    case FIXTURE_BOX_BUTTON:
      // Returns only once the box is closed, so the echo below proves that it was.
      MessageBoxW(dialog, L"First line\nsecond line", L"Fixture", MB_OK);
      Echo(dialog, L"box closed");
      break;
    case FIXTURE_CHECK:
      Echo(dialog, IsDlgButtonChecked(dialog, FIXTURE_CHECK) == BST_CHECKED ? L"checked" : L"unchecked");
      break;
    case MAKEWPARAM(FIXTURE_LIST, CBN_SELCHANGE):
      Echo(dialog, L"chose " + ItemText(dialog, FIXTURE_LIST));
      break;
    case MAKEWPARAM(FIXTURE_FIELD, EN_CHANGE):
      Echo(dialog, L"typed " + ItemText(dialog, FIXTURE_FIELD));
      break;
    case FIXTURE_LEAK_BUTTON:
      Leak();
      break;
    case FIXTURE_HANG_BUTTON:
      // Blocks the thread that runs the dialog, so the window handles no message for three
      // seconds.
      Sleep(3000);
      break;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
  }
}

void OnDrawItem(const DRAWITEMSTRUCT& item) {
  RECT left = item.rcItem;
  RECT right = item.rcItem;
  // The halves share one edge: an item from 10 to 111 splits at 60. FillRect leaves out the right
  // edge, so column 60 belongs to the right half alone and there is neither gap nor overlap.
  left.right = right.left = (item.rcItem.left + item.rcItem.right) / 2;
  const GdiObject<HBRUSH> leftBrush(CreateSolidBrush(leftColour));
  const GdiObject<HBRUSH> rightBrush(CreateSolidBrush(kRightColour));
  FillRect(item.hDC, &left, leftBrush.handle);
  FillRect(item.hDC, &right, rightBrush.handle);
}

INT_PTR CALLBACK FixtureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(dialog);
    case WM_COMMAND:
      OnCommand(dialog, wParam);
      return FALSE;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so they are masked
      // off before comparing. FIXTURE_ABOUT is 112, or 0x70, and passes the mask unchanged; an id
      // with any of those bits set would never match.
      if ((wParam & 0xFFF0) == FIXTURE_ABOUT) MessageBoxW(dialog, L"About the fixture", L"Fixture", MB_OK);
      return FALSE;
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  ReadSettings();
  // Blocks until EndDialog, so the settings must be read before it and the report written after
  // it. A dialog that cannot be created gives -1, which is reported and returned as well.
  const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(FIXTURE_DIALOG), nullptr, FixtureProc, 0);
  WriteReport(result);
  return static_cast<int>(result);
}
