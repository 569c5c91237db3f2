// The cursors' table over the data area's bottom-left corner, in the
// measurements table's style: the times' row in the heads' grey, a row per
// channel in its colour, and the volts' row in grey. Laid out here for the
// font it is drawn in; drawn by DrawCursors (plot/cursor_drawing_win.h).
#pragma once

#include <cstdint>

#include "plot/measurement_table.h"
#include "plot/plot_layout.h"
#include "readout/cursor_text.h"
#include "scaling/pixel_rect.h"

static_assert(kCursorCells <= kTableColumns, "a cursor row fits a table row");

struct CursorTable {
    PixelRect box;  // the backing, inside the data area; empty (and rowCount 0) without a table
    int rowCount;
    TableRow rows[kCursorRows];
};

// The table of texts at the bottom-left of plotRect, as far inside as the
// measurements table lies inside the top-left. The value columns are as
// wide as the widest volts that a value axis of +-axisBound gives, so that
// the table keeps its size while the cursors move; the box is cut at the
// data area's top and right edges.
CursorTable LayOutCursorTable(const CursorTexts& texts, float axisBound, const PixelRect& plotRect,
                              const PlotLayout& layout, const TableFont& font);
