// The main window's place at start and the check boxes' tooltip's place,
// against the screen's work area: a window that fits stays put, one that
// reaches past an edge moves in, one larger than the area shrinks to it; a
// tip goes below the boxes, or above them near the bottom edge, and never
// over them.
#include <gtest/gtest.h>

#include "ui/screen_fit.h"

namespace {

constexpr PixelRect kScreen = {0, 0, 1280, 1024};

bool Inside(PixelRect r, PixelRect area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

TEST(ScreenFit, WindowMovesIntoTheWorkAreaAndShrinksOnlyWhereLarger) {
    struct Row {
        const char* desc;
        PixelRect window;
        PixelRect work;
        PixelRect fitted;
    } rows[] = {
        {"fits: stays", {175, 163, 820, 607}, kScreen, {175, 163, 820, 607}},
        {"past the right and bottom edges: moves in", {350, 350, 1319, 1017}, {0, 0, 1280, 960},
         {311, 293, 1280, 960}},
        // 192 DPI on a 1,280-pixel screen.
        {"wider than the area: as wide, at its left", {350, 325, 1634, 1225}, kScreen, {0, 124, 1280, 1024}},
        {"left of and above a work area that does not start at 0", {-40, -10, 600, 400}, {100, 30, 1380, 1054},
         {100, 30, 740, 440}},
        {"taller than the area", {10, 10, 500, 1200}, kScreen, {10, 0, 500, 1024}},
        {"on a second monitor to the left", {-900, 200, -300, 600}, {-1280, 0, 0, 1024}, {-900, 200, -300, 600}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const PixelRect fitted = FitIntoWorkArea(row.window, row.work);
        EXPECT_EQ(row.fitted.left, fitted.left);
        EXPECT_EQ(row.fitted.top, fitted.top);
        EXPECT_EQ(row.fitted.right, fitted.right);
        EXPECT_EQ(row.fitted.bottom, fitted.bottom);
        EXPECT_TRUE(Inside(fitted, row.work));
    }
}

TEST(ScreenFit, BoxTipGoesBelowTheBoxesOrAboveThemNearTheBottomEdgeNeverOverThem) {
    constexpr PixelRect kBoxes = {500, 700, 570, 770};  // CH0 to CH3, one above the other
    constexpr int kGap = 4;
    struct Row {
        const char* desc;
        PixelRect boxes;
        int boxLeft;
        int width, height;
        PixelRect work;
        TipPosition at;
    } rows[] = {
        {"room below", kBoxes, 500, 220, 150, kScreen, {500, 774}},
        {"just room below", kBoxes, 500, 220, 250, kScreen, {500, 774}},
        {"one row short below: above", kBoxes, 500, 220, 251, kScreen, {500, 445}},
        {"near the bottom edge", {500, 960, 570, 1010}, 500, 220, 150, kScreen, {500, 806}},
        {"near the right edge: moved left", {1200, 300, 1270, 370}, 1200, 220, 150, kScreen, {1060, 374}},
        {"room on neither side, more below: below, held in", {500, 100, 570, 170}, 500, 220, 900, kScreen,
         {500, 124}},
        {"room on neither side, more above", {500, 850, 570, 920}, 500, 220, 900, kScreen, {500, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const TipPosition at = PlaceBoxTip(row.boxes, row.boxLeft, row.width, row.height, kGap, row.work);
        EXPECT_EQ(row.at.left, at.left);
        EXPECT_EQ(row.at.top, at.top);
        const PixelRect tip = {at.left, at.top, at.left + row.width, at.top + row.height};
        EXPECT_TRUE(Inside(tip, row.work));
        const bool fitsASide = row.height + kGap <= row.work.bottom - row.boxes.bottom ||
                               row.height + kGap <= row.boxes.top - row.work.top;
        if (fitsASide) {
            EXPECT_TRUE(tip.bottom <= row.boxes.top || tip.top >= row.boxes.bottom) << "covers a box";
        }
    }
}

}  // namespace
