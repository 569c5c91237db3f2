// The pixel layout of the plot control: margins around the data area, tick
// lengths and label offsets, all scaled by the control's DPI / 96.
#pragma once

#include <cstdint>

#include "scaling/axis.h"
#include "scaling/pixel_rect.h"

// The value labels' right end lies one column clear of the long ticks, so
// that the widest label, "-2.5m" (31 pixels in the dialog's Arial 9 at
// 96 DPI), fits between it and the control's left edge.
constexpr AxisMarks kAxisMarksAt96Dpi = {
    12, 3,   // long value ticks
    9, 4,    // short value ticks
    13, 4,   // value labels' right end and baseline
    2, 8,    // time ticks
};

// A default-constructed layout is the one for 96 DPI. A layout is the axes'
// marks with the rest of the plot around them, so that the axes draw by it.
struct PlotLayout : AxisMarks {
    PlotLayout() : AxisMarks(kAxisMarksAt96Dpi) {}

    std::int32_t marginLeft = 44;    // value ticks and labels
    std::int32_t marginTop = 8;
    std::int32_t marginRight = 10;
    std::int32_t marginBottom = 24;  // time ticks and labels

    // The trigger's tick at the top of the data area and level mark at its
    // left edge, inside it.
    std::int32_t triggerMarkLength = 8;
    std::int32_t triggerMarkWidth = 2;

    // The measurements table: its box this far inside the data area's top
    // and left edges, past the trigger's marks; its text this far inside
    // the box; its columns this far apart.
    std::int32_t tableInset = 10;
    std::int32_t tablePadding = 4;
    std::int32_t tableColumnGap = 6;

    // The dots of samples drawn one by one in a zoomed picture.
    std::int32_t sampleDotSize = 5;
};

// Every pixel constant of the 96-DPI layout times dpi / 96, RoundToInt.
PlotLayout PlotLayoutFor(int dpi);

// The data area inside a client rectangle (left 0, top 0, width, height).
PixelRect DataAreaOf(std::int32_t width, std::int32_t height, const PlotLayout& layout);
