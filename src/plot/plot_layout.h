// The pixel layout of the plot control: margins around the data area, tick
// lengths and label offsets, all scaled by the control's DPI / 96.
#pragma once

#include <cstdint>

#include "scaling/pixel_rect.h"

// A default-constructed layout is the one for 96 DPI. Lines run as GDI's
// LineTo draws them: from the first offset up to, not including, the second.
struct PlotLayout {
    std::int32_t marginLeft = 44;    // value ticks and labels
    std::int32_t marginTop = 8;
    std::int32_t marginRight = 10;
    std::int32_t marginBottom = 24;  // time ticks and labels

    // Value axis, as distances to the left of the data area.
    std::int32_t longTickFrom = 12;
    std::int32_t longTickTo = 3;
    std::int32_t shortTickFrom = 9;
    std::int32_t shortTickTo = 4;
    // Right end of a label's baseline, one column clear of the long ticks,
    // so that the widest label, "-2.5m" (31 pixels in the dialog's Arial 9
    // at 96 DPI), fits between it and the control's left edge.
    std::int32_t valueLabelRight = 13;
    std::int32_t valueLabelBaseline = 4;  // rows below its tick

    // Time axis, as distances below the data area. A label's top lies at
    // timeTickTo, right under the end of its tick.
    std::int32_t timeTickFrom = 2;
    std::int32_t timeTickTo = 8;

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
};

// Every pixel constant of the 96-DPI layout times dpi / 96, RoundToInt.
PlotLayout PlotLayoutFor(int dpi);

// The data area inside a client rectangle (left 0, top 0, width, height).
PixelRect DataAreaOf(std::int32_t width, std::int32_t height, const PlotLayout& layout);
