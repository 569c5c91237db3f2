// Text cut at every separator, for tests that read back what the program
// wrote: lines at "\r\n", cells at "\t".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline std::vector<std::wstring> Split(const std::wstring& text, const std::wstring& separator) {
    std::vector<std::wstring> parts;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(separator, at)) != std::wstring::npos; at = next + separator.size()) {
        parts.push_back(text.substr(at, next - at));
    }
    parts.push_back(text.substr(at));
    return parts;
}
