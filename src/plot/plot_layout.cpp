/*
 * Turns the plot's 96 DPI pixel constants into those for another DPI, and takes the margins off a
 * client size to get the data area. The margins must already be scaled for the DPI that the width
 * and height were measured at.
 */
#include "plot/plot_layout.h"

#include "scaling/nice_step.h"

PlotLayout PlotLayoutFor(int dpi) {
    const PlotLayout base;
    // Nearest pixel, ties to even, so that 96 DPI keeps every value as it is.
    const auto scaled = [dpi](std::int32_t pixels) { return RoundToInt32(pixels * (dpi / 96.0)); };
    // Starts out with the 96 DPI values, so a field added to PlotLayout needs its own line below
    // or it stays unscaled.
    PlotLayout layout;
    layout.marginLeft = scaled(base.marginLeft);
    layout.marginTop = scaled(base.marginTop);
    layout.marginRight = scaled(base.marginRight);
    layout.marginBottom = scaled(base.marginBottom);
    layout.longTickFrom = scaled(base.longTickFrom);
    layout.longTickTo = scaled(base.longTickTo);
    layout.shortTickFrom = scaled(base.shortTickFrom);
    layout.shortTickTo = scaled(base.shortTickTo);
    layout.valueLabelRight = scaled(base.valueLabelRight);
    layout.valueLabelBaseline = scaled(base.valueLabelBaseline);
    layout.timeTickFrom = scaled(base.timeTickFrom);
    layout.timeTickTo = scaled(base.timeTickTo);
    layout.triggerMarkLength = scaled(base.triggerMarkLength);
    layout.triggerMarkWidth = scaled(base.triggerMarkWidth);
    // At 120 DPI the factor is 1.25: an inset of 10 gives 12.5, which goes to the even 12.
    layout.tableInset = scaled(base.tableInset);
    layout.tablePadding = scaled(base.tablePadding);
    layout.tableColumnGap = scaled(base.tableColumnGap);
    layout.sampleDotSize = scaled(base.sampleDotSize);
    return layout;
}

PixelRect DataAreaOf(std::int32_t width, std::int32_t height, const PlotLayout& layout) {
    return PixelRect{layout.marginLeft, layout.marginTop, width - layout.marginRight,
                     height - layout.marginBottom};
}
