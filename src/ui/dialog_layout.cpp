#include "ui/dialog_layout.h"

Growth GrowthOf(std::int32_t startWidth, std::int32_t startHeight, std::int32_t width, std::int32_t height) {
    // A minimised window reports a client area of 0 x 0: the controls then
    // stay as they were at the start, for the restore to find.
    return Growth{width > startWidth ? width - startWidth : 0, height > startHeight ? height - startHeight : 0};
}

PixelRect GrownPlot(const PixelRect& plotAtStart, Growth growth) {
    return PixelRect{plotAtStart.left, plotAtStart.top, plotAtStart.right + growth.across,
                     plotAtStart.bottom + growth.down};
}

PixelRect FollowingControl(const PixelRect& controlAtStart, Growth growth) {
    return PixelRect{controlAtStart.left, controlAtStart.top + growth.down, controlAtStart.right,
                     controlAtStart.bottom + growth.down};
}
