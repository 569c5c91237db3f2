// Drives the Windows program as a user does, from a test process in the same
// Wine prefix and on the same display: launches osvaro.exe with a simulated
// module, finds its windows by process id (tests run in parallel, so titles
// alone are ambiguous), works its controls, reads its message boxes, captures
// its pixels and watches its resources. Every wait is bounded.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// Long enough for a busy machine running several programs at once; a wait
// that runs out means the program failed to do what the test expected.
constexpr int kWaitMs = 15000;
// A program still running this long after its launch is killed.
constexpr int kLifetimeMs = 120000;
// The exit code of a program that the watchdog killed.
constexpr DWORD kKilledExitCode = 0xDEAD;

constexpr const wchar_t* kMainTitle = L"Scope-alike application for USB-1210";
constexpr const wchar_t* kCardTitle = L"Card ID";

// Locations given by the build, as Windows paths.
std::wstring WindowsPath(const std::string& buildPath);  // a Linux path as Wine shows it
std::wstring ProgramPath();      // osvaro.exe
std::wstring ProbePath();        // osvaro_probe.exe, the test variant (src/ui/probe)
std::wstring SimulatorFolder();  // the folder of the simulated USB-DASK.dll
std::wstring OutputFolder();     // reports and captures that tests leave behind

// One launched program. Its process runs in a job that ends it when the
// record goes, even if the test process itself dies first.
struct Program {
  // `sim` becomes OSVARO_SIM; the report path is made from the running
  // test's name and handed over as OSVARO_SIM_REPORT; `libraryFolder`, the
  // simulator's unless a test has another device library to offer, leads
  // PATH so the program finds its device library there.
  explicit Program(const std::string& sim = {}, const std::wstring& exe = ProgramPath(),
                   int lifetimeMs = kLifetimeMs, const std::wstring& libraryFolder = SimulatorFolder());
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started = false;
  DWORD id = 0;
  HANDLE process = nullptr;
  HANDLE job = nullptr;
  HANDLE watchdog = nullptr;
  HANDLE watchdogStop = nullptr;
  std::wstring reportPath;
  std::string name;  // the running test's name and a launch number, for files
};

// The process's exit code once it has ended; nothing if it still runs after
// the timeout.
std::optional<DWORD> WaitForExit(const Program& program, int timeoutMs = kWaitMs);
bool IsRunning(const Program& program);

// The simulator's report (key=value lines), empty when there is none yet.
std::map<std::string, std::string> ReadReport(const Program& program);

// Resources the process holds: GDI objects (-1 when they cannot be counted),
// counted once the program has painted all there is to paint, so that no
// paint handler's passing objects are among them; and private bytes (-1 when
// unknown).
int GdiObjects(const Program& program);
// Whether GdiObjects counts at all. Wine implements no GetGuiResources, and
// only for 64-bit processes does it publish the GDI handle table where the
// driver reads it; a 32-bit build's tests check the memory alone.
constexpr bool kCountsGdiObjects = sizeof(void*) == 8;
long long PrivateBytes(const Program& program);

// Polls `done` until it holds or the time runs out; true if it held.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs);

// Visible dialog windows (class #32770) of the program. The waits return a
// dialog once it has painted itself, ready for the user; the main dialog
// also once it has handled what it queued for itself while opening.
HWND FindDialog(const Program& program, const std::wstring& title);
HWND WaitForDialog(const Program& program, const std::wstring& title, int timeoutMs = kWaitMs);
HWND WaitForMainDialog(const Program& program, int timeoutMs = kWaitMs);
HWND WaitForCardDialog(const Program& program, int timeoutMs = kWaitMs);

// Waits until the window's thread has handled what it was handling and the
// window and its controls have nothing left to paint; or every visible dialog
// of the program so.
bool WaitUntilPainted(HWND window, int timeoutMs = kWaitMs);
bool WaitUntilPainted(const Program& program, int timeoutMs = kWaitMs);

// Message boxes of the program that are shown now, the frontmost first.
std::vector<HWND> MessageBoxes(const Program& program);
HWND WaitForMessageBox(const Program& program, int timeoutMs = kWaitMs);
std::wstring MessageText(HWND box);
HWND OwnerOf(HWND window);
// Presses the box's OK button once the box has been read, and waits until
// the box has gone.
bool PressOk(const Program& program, HWND box, int timeoutMs = kWaitMs);

// What became of a message sent to the program: handled, or still being
// handled because the handler shows a message box (which waits for the
// user), or neither in time, or the program has ended.
enum class Outcome { Handled, MessageBoxShown, TimedOut, ProgramEnded, Failed };
const char* ToString(Outcome outcome);

// Sends a message that carries no pointer and waits as above.
Outcome Deliver(const Program& program, HWND target, UINT message, WPARAM wParam, LPARAM lParam,
                int timeoutMs = kWaitMs);

HWND Control(HWND dialog, int id);
// A click on a button, check box or radio button of the dialog.
Outcome Click(const Program& program, HWND dialog, int id, int timeoutMs = kWaitMs);
// A user's choice in a drop-down list: the selection moves and the dialog
// hears CBN_SELCHANGE.
Outcome ChooseComboItem(const Program& program, HWND dialog, int comboId, int index,
                        int timeoutMs = kWaitMs);

// Synchronous reads and writes, bounded by a timeout. SetText makes an edit
// control notify its dialog (EN_CHANGE) as typing does.
std::wstring Text(HWND window);
bool SetText(HWND window, const std::wstring& text);
bool IsChecked(HWND button);
int ComboSelection(HWND combo);  // CB_ERR when none or unreadable
std::vector<std::wstring> ComboItems(HWND combo);

// Input that goes through the program's message loop, as a key press does:
// the dialog manager sees it (Esc, Tab, arrows). Posting returns at once;
// wait for the effect with WaitUntil.
bool PostKey(HWND window, UINT virtualKey);
bool PostChar(HWND window, wchar_t character);
bool PostSysCommand(HWND window, WPARAM command);  // SC_CLOSE, the About command 112
bool PressCloseBox(HWND window);

// The mouse pointer moved to a point of the window's client area, and the
// window told of the move as the system tells the window under the mouse:
// the window is the one that hears the mouse there (a control, or the
// dialog over a disabled one). True once the pointer is there.
bool MovePointer(HWND window, POINT client);
// The program's tooltips that are shown now, and their texts.
std::vector<HWND> ShownTooltipWindows(const Program& program);
std::vector<std::wstring> ShownTooltips(const Program& program);
// The first shown tooltip text that `wanted` accepts, once there is one;
// empty when none comes in time.
std::wstring WaitForTooltip(const Program& program, const std::function<bool(const std::wstring&)>& wanted,
                            int timeoutMs = kWaitMs);
// True once no shown tooltip is one that `unwanted` accepts.
bool WaitUntilNoTooltip(const Program& program, const std::function<bool(const std::wstring&)>& unwanted,
                        int timeoutMs = kWaitMs);

// A right-click at a point of the plot control, posted where Windows
// delivers it: to the dialog, since the plot control passes the mouse on to
// it. Returns at once; the plot's menu opens then.
void RightClickPlot(HWND dialog, POINT inPlot);
// A press of the left button at a point of the plot control, moves to
// another in a few steps and the release there, posted where Windows
// delivers them: to the dialog, which hears the mouse over the plot.
// Returns at once.
void DragOnPlot(HWND dialog, POINT from, POINT to);
// A click of the left button at a point of the plot control, with the
// keys that the click's message says are held (MK_SHIFT), posted to the
// dialog as above. Returns at once.
void ClickPlot(HWND dialog, POINT inPlot, WPARAM keys = 0);
// The mouse wheel turned by `notches` (positive: away from the user) with
// the pointer at a point of the plot control, as Windows delivers it when
// the dialog's window has the focus; returns at once.
void WheelOnPlot(HWND dialog, POINT inPlot, int notches);
// A double-click with the left button at a point of the plot control, as
// the dialog hears it; returns at once.
void DoubleClickPlot(HWND dialog, POINT inPlot);
// The program's popup menus that are shown now; the frontmost, the one
// opened last, first.
std::vector<HWND> ShownMenus(const Program& program);
int OpenMenus(const Program& program);
// Esc, as often as it takes; true once every menu of the program has closed.
bool CloseMenus(const Program& program, HWND dialog);
// Walks the menu that is opening by its items' mnemonics, typed one at a
// time; true once a menu opened and all have closed again.
bool ChooseFromMenu(const Program& program, HWND dialog, const std::wstring& mnemonics);
// The same for a greyed item, whose mnemonic chooses nothing: Esc closes
// what stays open; true once a menu opened and all have closed again.
bool TryGreyedMenuItem(const Program& program, HWND dialog, const std::wstring& mnemonics);

// Keys pressed together, as a user presses them, on the window brought to
// the front: down in order, then up in reverse.
bool PressChord(HWND window, const std::vector<WORD>& keys);

// Pixels of a control as the window shows them, 0x00RRGGBB, row by row from
// the top.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Capture CaptureControl(HWND dialog, int id);
Capture CapturePlot(HWND dialog);
Capture CaptureWindow(HWND window);  // frame and caption included
// A shown popup menu: a menu stays in front of every window while it is
// open, so nothing is brought forward (which would close it).
Capture CaptureMenu(HWND menu);
// Writes the capture as a PNG file under OutputFolder(), named after the
// running test and `label`; returns its path, empty on failure.
std::wstring SaveCapture(const Capture& capture, const std::string& label);

// The clipboard's device-independent bitmap (32 bits, as the program puts
// it there), nothing when it holds none; and the clipboard emptied.
std::optional<Capture> ClipboardBitmap();
bool ClearClipboard();
// The clipboard's Unicode text, nothing when it holds none; and the
// clipboard's contents replaced by the text.
std::optional<std::wstring> ClipboardText();
bool PutClipboardText(const std::wstring& text);

// A value of the user's settings (under HKEY_CURRENT_USER) that the
// programs started while this lives read, such as the DPI or the decimal
// separator; the value before comes back afterwards, or goes if there was
// none. Every program started meanwhile reads it too: a test that sets one
// runs alone.
struct UserSetting {
  UserSetting(const wchar_t* key, const wchar_t* name, DWORD value);
  UserSetting(const wchar_t* key, const wchar_t* name, const std::wstring& value);
  ~UserSetting();
  UserSetting(const UserSetting&) = delete;
  UserSetting& operator=(const UserSetting&) = delete;

  const wchar_t* key;
  const wchar_t* name;
  bool set = false;  // whether the value was written
  struct Value {
    DWORD type;
    std::vector<BYTE> data;
  };
  std::optional<Value> before;

 private:
  UserSetting(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD bytes);
};

}  // namespace driver
