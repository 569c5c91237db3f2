/*
 * Turns the running test's name into a file path in the output folder, and UTF-8 text into the
 * wide strings that Windows calls take.
 */
#include "test_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "driver.h"

namespace driver {

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string RunningTestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return "outside-tests";
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Parameterised tests carry '/' in their names.
  for (char& c : name) {
    // Suite "Range/Card" with test "Reads/0" becomes "Range_Card.Reads_0", which is one file name
    // and not a path.
    if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  }
  return name;
}

std::wstring OutputFile(const std::string& stem, const std::wstring& suffix) {
  const std::wstring folder = OutputFolder();
  // The result is ignored because the call fails when the folder already exists, which is fine
  // here.
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\" + Widen(stem) + suffix;
}

}  // namespace driver
