// The main window's controls in a grown window: at its opening size every
// control stays where the template put it; grown, the plot takes every
// extra pixel and the row below keeps its order, its spacing and its
// distance to the plot's bottom edge.
#include <gtest/gtest.h>

#include "ui/dialog_layout.h"

namespace {

// The template's plot and a few of the row's controls at 96 DPI, in its
// client area of 639 x 422.
constexpr std::int32_t kStartWidth = 639;
constexpr std::int32_t kStartHeight = 422;
constexpr PixelRect kPlot = {7, 7, 620, 291};
constexpr PixelRect kRow[] = {
    {63, 336, 151, 350},   // "Sample Rate:"
    {158, 333, 245, 356},  // the rate field
    {331, 315, 436, 410},  // "Scan Channels"
    {490, 324, 621, 359},  // Start
};

bool Same(PixelRect a, PixelRect b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DialogLayout, PlotTakesTheGrowthAndTheRowFollowsItsBottomEdge) {
    struct Row {
        const char* desc;
        std::int32_t width, height;
        Growth growth;
    } rows[] = {
        {"the opening size", kStartWidth, kStartHeight, {0, 0}},
        {"1.5 times as large", kStartWidth * 3 / 2, kStartHeight * 3 / 2, {319, 211}},
        {"maximised on 1920 x 1080", 1920, 1061, {1281, 639}},
        {"wider only", 900, kStartHeight, {261, 0}},
        {"taller only", kStartWidth, 700, {0, 278}},
        {"minimised: 0 x 0, the controls as they were", 0, 0, {0, 0}},
        {"smaller than at the opening", 500, 380, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const Growth growth = GrowthOf(kStartWidth, kStartHeight, row.width, row.height);
        EXPECT_EQ(row.growth.across, growth.across);
        EXPECT_EQ(row.growth.down, growth.down);

        const PixelRect plot = GrownPlot(kPlot, growth);
        EXPECT_EQ(kPlot.left, plot.left);
        EXPECT_EQ(kPlot.top, plot.top);
        EXPECT_EQ(kStartWidth - kPlot.right, (kStartWidth + growth.across) - plot.right) << "right margin kept";
        EXPECT_EQ(kStartHeight - kPlot.bottom, (kStartHeight + growth.down) - plot.bottom) << "bottom margin kept";
        for (const PixelRect& atStart : kRow) {
            const PixelRect r = FollowingControl(atStart, growth);
            EXPECT_EQ(atStart.left, r.left) << "the row's order and spacing";
            EXPECT_EQ(atStart.right - atStart.left, r.right - r.left);
            EXPECT_EQ(atStart.bottom - atStart.top, r.bottom - r.top);
            EXPECT_EQ(atStart.top - kPlot.bottom, r.top - plot.bottom) << "the distance to the plot";
            if (growth.down == 0 && growth.across == 0) {
                EXPECT_TRUE(Same(atStart, r));
            }
        }
    }
}

// After a move to a monitor of another DPI, the start's places scale as
// MulDiv scales: to the nearest pixel, halves away from zero.
TEST(DialogLayout, PlacesScaleToAnotherDpiAsMulDivScales) {
    struct Row {
        std::int32_t pixels;
        int dpi, startDpi;
        std::int32_t scaled;
    } rows[] = {
        {639, 96, 96, 639}, {639, 144, 96, 959}, {639, 192, 96, 1278}, {959, 96, 144, 639},
        {7, 120, 96, 9},    {1, 144, 96, 2},     {-3, 144, 96, -5},    {0, 144, 96, 0},
        {5, 0, 96, 0},      {5, 144, 0, 5},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.scaled, ScaledToDpi(row.pixels, row.dpi, row.startDpi))
            << row.pixels << " at " << row.dpi << " from " << row.startDpi;
    }
    EXPECT_TRUE(Same(PixelRect{11, 11, 920, 405}, ScaledToDpi(PixelRect{7, 7, 613, 270}, 144, 96)));
}

}  // namespace
