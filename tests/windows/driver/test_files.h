// Names of the files that a test leaves under the output folder.
#pragma once

#include <string>

namespace driver {

std::wstring Widen(const std::string& text);
// "Suite.Test" of the running test, fit for a file name.
std::string RunningTestName();
// OutputFolder()\<stem><suffix>; the folder is created on first use.
std::wstring OutputFile(const std::string& stem, const std::wstring& suffix);

}  // namespace driver
