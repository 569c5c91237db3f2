// The plot control most tests draw on, and an axis label as text, kept
// apart from the acquisition so that tests of painting and layout alone
// need none of it.
#pragma once

#include <cstddef>
#include <string>

#include "plot/axis_layout.h"
#include "scaling/pixel_rect.h"

// The data area of a 500 x 300 plot control at 96 DPI: rows 8 to 275,
// columns 44 to 489.
constexpr PixelRect kDataArea500x300{44, 8, 490, 276};

// A label's text, or "(not drawn)" for a label left out for want of room.
inline std::wstring TextOf(const AxisLabel& label) {
    return label.count < 0 ? L"(not drawn)" : std::wstring(label.text, static_cast<std::size_t>(label.count));
}
