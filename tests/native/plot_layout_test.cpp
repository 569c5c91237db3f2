/*
 * Checks how a dpi becomes the plot's margins, tick extents and label positions, and how those
 * margins cut the data area out of a client area. The expected layouts are written out by
 * position, so their numbers must follow the field order of PlotLayout. The default layout is held
 * to the 96 dpi one.
 */
#include "plot/plot_layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutRow {
    int dpi;
    PlotLayout expected;
};

// A field added to PlotLayout goes unchecked until it is compared here too.
void ExpectLayout(const PlotLayout& want, const PlotLayout& got) {
    EXPECT_EQ(want.marginLeft, got.marginLeft);
    EXPECT_EQ(want.marginTop, got.marginTop);
    EXPECT_EQ(want.marginRight, got.marginRight);
    EXPECT_EQ(want.marginBottom, got.marginBottom);
    EXPECT_EQ(want.longTickFrom, got.longTickFrom);
    EXPECT_EQ(want.longTickTo, got.longTickTo);
    EXPECT_EQ(want.shortTickFrom, got.shortTickFrom);
    EXPECT_EQ(want.shortTickTo, got.shortTickTo);
    EXPECT_EQ(want.valueLabelRight, got.valueLabelRight);
    EXPECT_EQ(want.valueLabelBaseline, got.valueLabelBaseline);
    EXPECT_EQ(want.timeTickFrom, got.timeTickFrom);
    EXPECT_EQ(want.timeTickTo, got.timeTickTo);
}

TEST(PlotLayout, ScalesEveryPixelConstantByDpiOver96) {
    // 150 % rounds the halves (4.5, 13.5, 19.5) to the even neighbour.
    const LayoutRow rows[] = {
        {96, {44, 8, 10, 24, 12, 3, 9, 4, 13, 4, 2, 8}},
        {144, {66, 12, 15, 36, 18, 4, 14, 6, 20, 6, 3, 12}},
        {192, {88, 16, 20, 48, 24, 6, 18, 8, 26, 8, 4, 16}},
    };
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(row.dpi);
        ExpectLayout(row.expected, PlotLayoutFor(row.dpi));
    }
}

TEST(PlotLayout, DefaultIsThe96DpiLayout) { ExpectLayout(PlotLayout{}, PlotLayoutFor(96)); }

TEST(PlotLayout, DataAreaLeavesTheMarginsOfTheClientArea) {
    // The right and bottom edges are the size less the margin: 500 - 10 = 490 and 300 - 24 = 276.
    const PixelRect at96 = DataAreaOf(500, 300, PlotLayoutFor(96));
    EXPECT_EQ(44, at96.left);
    EXPECT_EQ(8, at96.top);
    EXPECT_EQ(490, at96.right);
    EXPECT_EQ(276, at96.bottom);

    // Only the margins scale with the dpi; the client size is already in pixels: 963 - 15 = 948.
    const PixelRect at144 = DataAreaOf(963, 405, PlotLayoutFor(144));
    EXPECT_EQ(66, at144.left);
    EXPECT_EQ(12, at144.top);
    EXPECT_EQ(948, at144.right);
    EXPECT_EQ(369, at144.bottom);
}

}  // namespace
