// The measurements table through GDI: the stock black brush and the text in
// the device context's own colours, all put back as they were.
#include <windows.h>

#include <cwchar>

#include "plot/gdi_holders_win.h"
#include "plot/measurement_table.h"

// Lays out a table by the text sizes of the device context's font and draws it there. Both drawing
// functions select the font, hand the layout a measuring function, pass the resulting rows to
// DrawTableRows and return the box covered, which the paint gives to the status line to keep clear
// of. The measuring function holds dc, not the font, so it is valid only while dc lives with that
// font selected.
TableFont TableFontOf(HDC dc) {
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    return TableFont{metrics.tmHeight, [dc](const wchar_t* text) {
                         SIZE size = {};
                         GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
                         return static_cast<std::int32_t>(size.cx);
                     }};
}

PixelRect DrawMeasurementTable(HDC dc, HFONT font, const PlotFrame& frame, const MeasuredScans& measured,
                               const PixelRect& plotRect, const PlotLayout& layout) {
    // Selected before TableFontOf measures and held through DrawTableRows, so the widths laid out
    // are the widths drawn.
    const Selection selected(dc, font);
    const MeasurementTable table = LayOutMeasurementTable(frame, measured, plotRect, layout, TableFontOf(dc));
    // No rows: nothing is drawn, and the empty box reserves no space.
    if (table.rowCount == 0) return PixelRect{};
    DrawTableRows(dc, table.box, table.rows, table.rowCount);
    return table.box;
}

PixelRect DrawFigureTable(HDC dc, HFONT font, const SpectrumFigures* figures, const std::uint16_t* channels,
                          int channelCount, const PixelRect& plotRect, const PlotLayout& layout) {
    const Selection selected(dc, font);
    const MeasurementTable table =
        LayOutFigureTable(figures, channels, channelCount, plotRect, layout, TableFontOf(dc));
    if (table.rowCount == 0) return PixelRect{};
    DrawTableRows(dc, table.box, table.rows, table.rowCount);
    return table.box;
}

void DrawTableRows(HDC dc, const PixelRect& tableBox, const TableRow* rows, int rowCount) {
    const RECT box = {tableBox.left, tableBox.top, tableBox.right, tableBox.bottom};
    // Opaque: under a translucent backing the traces would run on through
    // the digits in the very same colours.
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    // Saved after the fill, so RestoreDC undoes the clip, background mode, colour and alignment
    // together.
    const int saved = SaveDC(dc);
    // Text too wide for the box is cut at its edge.
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    SetBkMode(dc, TRANSPARENT);
    for (int r = 0; r < rowCount; ++r) {
        const TableRow& row = rows[r];
        SetTextColor(dc, row.colour);
        for (const TableCell& cell : row.cells) {
            const int length = static_cast<int>(std::wcslen(cell.text.text));
            if (length == 0) continue;
            // Right-aligned, cell.x is the text's right edge: 30 pixels of text at x 100 start at
            // 70.
            SetTextAlign(dc, (cell.alignRight ? TA_RIGHT : TA_LEFT) | TA_TOP | TA_NOUPDATECP);
            TextOutW(dc, cell.x, row.top, cell.text.text, length);
        }
    }
    RestoreDC(dc, saved);
}
