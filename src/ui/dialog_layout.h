// Where the main window's controls go at a client size: a plain rule over
// rectangles in client pixels, so that it is checked without a window.
#pragma once

#include <cstdint>

#include "scaling/pixel_rect.h"

// How far a client area reaches beyond the one the controls were laid out
// for at the start, across and down; never below 0, since the window is
// never made smaller than that.
struct Growth {
    std::int32_t across = 0;
    std::int32_t down = 0;
};

Growth GrowthOf(std::int32_t startWidth, std::int32_t startHeight, std::int32_t width, std::int32_t height);

// The plot takes every extra pixel: its right and bottom edges move with
// the window's.
PixelRect GrownPlot(const PixelRect& plotAtStart, Growth growth);

// A control of the row below the plot keeps its distance to the plot's
// bottom edge and to the window's left edge, so the row keeps its order
// and spacing.
PixelRect FollowingControl(const PixelRect& controlAtStart, Growth growth);

// A length at the start's DPI at another, as Windows' MulDiv scales it:
// to the nearest pixel, halves away from zero. After a move to a monitor of
// another DPI the layout starts from the start's places scaled so.
std::int32_t ScaledToDpi(std::int32_t pixels, int dpi, int startDpi);
PixelRect ScaledToDpi(const PixelRect& rect, int dpi, int startDpi);
