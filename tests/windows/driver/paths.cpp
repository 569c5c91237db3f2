// Where the build put the program, the simulator and the tests' output. The
// build hands over Linux paths; Wine shows the Linux root as drive Z:.
#include "driver.h"
#include "test_files.h"

namespace driver {

std::wstring WindowsPath(const std::string& buildPath) {
  std::wstring path = Widen(buildPath);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  if (!path.empty() && path[0] == L'\\') path.insert(0, L"Z:");
  return path;
}

std::wstring ProgramPath() { return WindowsPath(OSVARO_PROGRAM_PATH); }
std::wstring ProbePath() { return WindowsPath(OSVARO_PROBE_PATH); }
std::wstring SimulatorFolder() { return WindowsPath(OSVARO_SIMULATOR_FOLDER); }
std::wstring OutputFolder() { return WindowsPath(OSVARO_TEST_OUTPUT_FOLDER); }

}  // namespace driver
