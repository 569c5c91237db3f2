/*
 * Places rectangles by first settling a size, then sliding each axis on its own into the work
 * area. Both placements end in the same helper, which favours the left and top edges when
 * something is too large.
 */
#include "ui/screen_fit.h"

#include <algorithm>

namespace {

// start moved so that [start, start + length) lies within [low, high); a
// length beyond the span starts at low.
std::int32_t HeldWithin(std::int32_t start, std::int32_t length, std::int32_t low, std::int32_t high) {
    // The low edge is applied last and so wins: start 50 and length 120 in [0, 100) give min(50,
    // -20) = -20, then 0.
    return std::max(low, std::min(start, high - length));
}

}  // namespace

PixelRect FitIntoWorkArea(PixelRect window, PixelRect workArea) {
    const std::int32_t width = std::min(window.right - window.left, workArea.right - workArea.left);
    const std::int32_t height = std::min(window.bottom - window.top, workArea.bottom - workArea.top);
    const std::int32_t left = HeldWithin(window.left, width, workArea.left, workArea.right);
    const std::int32_t top = HeldWithin(window.top, height, workArea.top, workArea.bottom);
    return PixelRect{left, top, left + width, top + height};
}

TipPosition PlaceBoxTip(PixelRect boxes, std::int32_t boxLeft, std::int32_t tipWidth, std::int32_t tipHeight,
                        std::int32_t gap, PixelRect workArea) {
    const std::int32_t below = boxes.bottom + gap;
    const std::int32_t above = boxes.top - gap - tipHeight;
    std::int32_t top = below;
    // With boxes from 900 to 950, a gap of 5, a tip of 40 and an area ending at 980, below would
    // end at 995, so the tip goes to 855.
    if (below + tipHeight > workArea.bottom) {
        const bool fitsAbove = above >= workArea.top;
        const bool moreRoomAbove = boxes.top - workArea.top > workArea.bottom - boxes.bottom;
        top = fitsAbove || moreRoomAbove ? above : below;
    }
    return TipPosition{HeldWithin(boxLeft, tipWidth, workArea.left, workArea.right),
                       HeldWithin(top, tipHeight, workArea.top, workArea.bottom)};
}
