/*
 * Turns the cursor texts into rows with pixel positions and a backing box, without drawing
 * anything. Column widths come first, from the axis bound and then from the texts themselves,
 * because a right-aligned cell can be anchored only once its column's final width is known.
 * Columns are then placed left to right, rows downwards from the box's top, and the box is closed
 * round them last.
 */
#include "plot/cursor_table.h"

#include <algorithm>

#include "traces/channel_colours.h"

namespace {

// Labels read from the left; the times and volts line up on their last digit.
bool IsValueColumn(int c) { return c % 2 == 1; }

void Widen(std::int32_t& width, const TableFont& font, const wchar_t* text) {
    // An empty text is not measured, so a column empty in every row keeps width 0 and is skipped
    // in placement.
    if (text[0] != L'\0') width = std::max(width, font.widthOf(text));
}

// The widest values the axis can give: a value at its negative end under A
// and B, a ΔV across it, and Δt and 1/Δt of four digits.
void WidenForAxis(std::int32_t* widths, const TableFont& font, float axisBound) {
    const ValueUnit unit = ValueUnitForAxis(axisBound);
    const ReadoutLine end = FormatVolts(-axisBound, unit);
    // Twice the bound, as the cursors may sit at opposite ends: with a bound of 5, the values
    // reach -5 and their difference -10.
    const ReadoutLine across = FormatVolts(-2.0 * axisBound, unit);
    Widen(widths[1], font, end.text);
    Widen(widths[3], font, end.text);
    Widen(widths[5], font, across.text);
    Widen(widths[5], font, L"-000.0 ms");
    Widen(widths[7], font, L"000.0 kHz");
}

TableRow RowOf(const CursorRowText& text) {
    TableRow row = {};
    // A negative channel marks a row that belongs to no channel; it must not index the colours.
    row.colour = text.physicalChannel >= 0 ? ChannelColours[text.physicalChannel] : kTableHeadColour;
    for (int c = 0; c < kCursorCells; ++c) row.cells[c].text = text.cells[c];
    return row;
}

}  // namespace

CursorTable LayOutCursorTable(const CursorTexts& texts, float axisBound, const PixelRect& plotRect,
                              const PlotLayout& layout, const TableFont& font) {
    CursorTable table = {};
    if (texts.rowCount <= 0) return table;
    table.rowCount = std::min(texts.rowCount, kCursorRows);
    std::int32_t widths[kCursorCells] = {};
    WidenForAxis(widths, font, axisBound);
    for (int r = 0; r < table.rowCount; ++r) {
        table.rows[r] = RowOf(texts.rows[r]);
        for (int c = 0; c < kCursorCells; ++c) Widen(widths[c], font, texts.rows[r].cells[c].text);
    }

    const std::int32_t left = plotRect.left + layout.tableInset;
    const std::int32_t bottom = plotRect.bottom - layout.tableInset;
    const std::int32_t height = 2 * layout.tablePadding + table.rowCount * font.lineHeight;
    // When the rows are taller than the area, the top stays at its edge and the last rows run past
    // the box's bottom, where drawing clips them.
    const std::int32_t top = std::max(bottom - height, plotRect.top);
    std::int32_t x = left + layout.tablePadding;
    for (int c = 0; c < kCursorCells; ++c) {
        if (widths[c] == 0) continue;
        if (c > 0) x += layout.tableColumnGap;
        for (int r = 0; r < table.rowCount; ++r) {
            TableCell& cell = table.rows[r].cells[c];
            cell.alignRight = IsValueColumn(c);
            // With x at 36 and a width of 30, a value's text ends at 66, while a label would start
            // at 36.
            cell.x = cell.alignRight ? x + widths[c] : x;
        }
        x += widths[c];
    }
    for (int r = 0; r < table.rowCount; ++r) table.rows[r].top = top + layout.tablePadding + r * font.lineHeight;
    table.box = PixelRect{left, top, std::min(x + layout.tablePadding, plotRect.right), bottom};
    return table;
}
