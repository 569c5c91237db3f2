// PNG files of captures, so a person can look at what a test saw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace driver {

// Writes 0x00RRGGBB pixels, row by row from the top, as an 8-bit RGB PNG.
bool WritePng(const std::wstring& path, int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace driver
