#pragma once

#include <cstdint>

// A rectangle in pixels of the plot control; fills include left and top and
// exclude right and bottom, as GDI's do.
struct PixelRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// Whether the pixel at x, y lies in the rectangle, as a fill of it covers it.
inline bool Contains(const PixelRect& area, std::int32_t x, std::int32_t y) {
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}
