/*
 * Checks the plot's pixel sizes at four DPI settings and the data area that remains once the
 * margins are taken off. FieldsOf flattens a layout into name and value pairs, so that one loop
 * can compare it with a row of plain numbers and still name the field that differs. The second
 * test passes scaled layouts, and a default one, to DataAreaOf and compares the four edges.
 */
#include "plot/plot_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Every field of a layout, in the order written, with its name.
constexpr int kLayoutFields = 18;
// This counts on 32-bit fields without padding: a field added to PlotLayout stops the build until
// the count is raised. Raising the count alone is not enough, since an entry left out of FieldsOf
// still compiles, as a null name and 0.
static_assert(sizeof(PlotLayout) == kLayoutFields * sizeof(std::int32_t),
              "a field of PlotLayout is missing from FieldsOf");

struct Field {
    const char* name;
    std::int32_t value;
};

std::array<Field, kLayoutFields> FieldsOf(const PlotLayout& l) {
    return {{{"marginLeft", l.marginLeft},
             {"marginTop", l.marginTop},
             {"marginRight", l.marginRight},
             {"marginBottom", l.marginBottom},
             {"longTickFrom", l.longTickFrom},
             {"longTickTo", l.longTickTo},
             {"shortTickFrom", l.shortTickFrom},
             {"shortTickTo", l.shortTickTo},
             {"valueLabelRight", l.valueLabelRight},
             {"valueLabelBaseline", l.valueLabelBaseline},
             {"timeTickFrom", l.timeTickFrom},
             {"timeTickTo", l.timeTickTo},
             {"triggerMarkLength", l.triggerMarkLength},
             {"triggerMarkWidth", l.triggerMarkWidth},
             {"tableInset", l.tableInset},
             {"tablePadding", l.tablePadding},
             {"tableColumnGap", l.tableColumnGap},
             {"sampleDotSize", l.sampleDotSize}}};
}

TEST(PlotLayout, ScalesEveryPixelConstantByDpiOver96) {
    struct Row {
        int dpi;
        std::array<std::int32_t, kLayoutFields> expected;  // in FieldsOf's order
    };
    // 125 % and 150 % round the halves (12.5, 2.5, 4.5, 13.5, 19.5) to the
    // even neighbour.
    const Row rows[] = {
        {96, {44, 8, 10, 24, 12, 3, 9, 4, 13, 4, 2, 8, 8, 2, 10, 4, 6, 5}},
        {120, {55, 10, 12, 30, 15, 4, 11, 5, 16, 5, 2, 10, 10, 2, 12, 5, 8, 6}},
        {144, {66, 12, 15, 36, 18, 4, 14, 6, 20, 6, 3, 12, 12, 3, 15, 6, 9, 8}},
        {192, {88, 16, 20, 48, 24, 6, 18, 8, 26, 8, 4, 16, 16, 4, 20, 8, 12, 10}},
    };
    for (const Row& row : rows) {
        const std::array<Field, kLayoutFields> got = FieldsOf(PlotLayoutFor(row.dpi));
        for (int i = 0; i < kLayoutFields; ++i) {
            EXPECT_EQ(row.expected[i], got[i].value) << got[i].name << " at " << row.dpi << " DPI";
        }
    }
}

// Right and bottom are positions, the client size less the margin: at 144 DPI, 963 - 15 = 948 and
// 405 - 36 = 369.
TEST(PlotLayout, DataAreaLeavesTheMarginsOfTheClientArea) {
    struct Row {
        const char* desc;
        PlotLayout layout;
        std::int32_t width, height;
        PixelRect expected;
    };
    // At 96 DPI, 44 pixels left, 8 above, 10 right and 24 below.
    const Row rows[] = {
        {"96 DPI", PlotLayoutFor(96), 500, 300, {44, 8, 490, 276}},
        {"a default layout, as at 96 DPI", PlotLayout{}, 500, 300, {44, 8, 490, 276}},
        {"144 DPI", PlotLayoutFor(144), 963, 405, {66, 12, 948, 369}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const PixelRect area = DataAreaOf(row.width, row.height, row.layout);
        EXPECT_EQ(row.expected.left, area.left);
        EXPECT_EQ(row.expected.top, area.top);
        EXPECT_EQ(row.expected.right, area.right);
        EXPECT_EQ(row.expected.bottom, area.bottom);
    }
}

}  // namespace
