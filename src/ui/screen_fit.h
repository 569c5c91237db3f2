// Where the main window and the check boxes' tooltip go on the screen: plain
// rules over rectangles in screen pixels, so that they are checked without a
// window.
#pragma once

#include <cstdint>

#include "scaling/pixel_rect.h"

// The main window at start: where its template puts it, moved into the
// screen's work area, and no wider and no taller than that area. At high
// DPIs the template's window can be a few pixels wider than the screen; what
// a narrower window loses comes out of the margin right of its controls.
PixelRect FitIntoWorkArea(PixelRect window, PixelRect workArea);

struct TipPosition {
    std::int32_t left;
    std::int32_t top;
};

// A check box's tooltip of the given size: `gap` below the check boxes,
// or, where the work area ends before the tip would, as far above them, so
// that it never covers a box; held within the work area across, starting at
// the hovered box's left edge. When it fits neither below nor above, it
// takes the side with more room and keeps inside the work area.
TipPosition PlaceBoxTip(PixelRect boxes, std::int32_t boxLeft, std::int32_t tipWidth, std::int32_t tipHeight,
                        std::int32_t gap, PixelRect workArea);
