#include "ui/dialog_layout.h"

#include <cstdlib>

Growth GrowthOf(std::int32_t startWidth, std::int32_t startHeight, std::int32_t width, std::int32_t height) {
    // Never below the start's: the window's smallest size is its opening
    // one, and a minimised window's client area of 0 x 0 leaves the
    // controls as they were at the start.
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

std::int32_t ScaledToDpi(std::int32_t pixels, int dpi, int startDpi) {
    if (startDpi <= 0 || dpi == startDpi) return pixels;
    const std::int64_t product = static_cast<std::int64_t>(pixels) * dpi;
    const std::int64_t rounded = (std::llabs(product) + startDpi / 2) / startDpi;
    return static_cast<std::int32_t>(product < 0 ? -rounded : rounded);
}

PixelRect ScaledToDpi(const PixelRect& rect, int dpi, int startDpi) {
    return PixelRect{ScaledToDpi(rect.left, dpi, startDpi), ScaledToDpi(rect.top, dpi, startDpi),
                     ScaledToDpi(rect.right, dpi, startDpi), ScaledToDpi(rect.bottom, dpi, startDpi)};
}
