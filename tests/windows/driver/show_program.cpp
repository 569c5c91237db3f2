// Shows the program at work to a person without a screen to watch it on:
// starts osvaro.exe with the simulated module (OSVARO_SIM as given), presses
// Start, lets it acquire, saves a PNG of its window and closes it.
//   show_program PNG-PATH SECONDS
// Exits with the program's exit code, or 1 when a step fails.
#include <cstdio>
#include <cstdlib>

#include "driver.h"
#include "png_file.h"
#include "resource.h"

namespace {

int Fail(const char* what, const driver::Program& program) {
  std::fprintf(stderr, "show_program: %s\n", what);
  for (HWND box : driver::MessageBoxes(program)) {
    std::fprintf(stderr, "show_program: the program shows \"%ls\"\n", driver::MessageText(box).c_str());
  }
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: show_program PNG-PATH SECONDS\n");
    return 1;
  }
  const std::wstring picture = driver::WindowsPath(std::string(argv[1], argv[1] + wcslen(argv[1])));
  const int seconds = _wtoi(argv[2]);
  const char* sim = std::getenv("OSVARO_SIM");

  driver::Program program(sim != nullptr ? sim : "");
  if (!program.started) return Fail("osvaro.exe did not start", program);
  HWND dialog = driver::WaitForMainDialog(program);
  if (dialog == nullptr) return Fail("the main window did not open", program);
  if (driver::Click(program, dialog, IDC_START) != driver::Outcome::Handled) {
    return Fail("Start did not start an acquisition", program);
  }
  Sleep(static_cast<DWORD>(seconds) * 1000);

  const driver::Capture window = driver::CaptureWindow(dialog);
  if (!driver::WritePng(picture, window.width, window.height, window.pixels)) {
    return Fail("the screenshot could not be saved", program);
  }
  driver::PressCloseBox(dialog);
  const std::optional<DWORD> exitCode = driver::WaitForExit(program);
  if (!exitCode) return Fail("the program did not end when its window was closed", program);
  return static_cast<int>(*exitCode);
}
