// The pixel layout of the plot control: margins around the data area, tick
// lengths and label offsets, all scaled by the control's DPI / 96.
#pragma once

#include <cstdint>

#include "scaling/pixel_rect.h"

struct PlotLayout {
    std::int32_t marginLeft;    // 44 at 96 DPI
    std::int32_t marginTop;     // 8
    std::int32_t marginRight;   // 10
    std::int32_t marginBottom;  // 24
    // Tick and label offsets follow; see plot_layout.cpp.
};

PlotLayout PlotLayoutFor(int dpi);

// The data area inside a client rectangle (left 0, top 0, width, height).
PixelRect DataAreaOf(std::int32_t width, std::int32_t height, const PlotLayout& layout);
