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
