// The measurements table through GDI: the stock black brush and the text in
// the device context's own colours, all put back as they were.
#include <windows.h>

#include <cwchar>

#include "plot/gdi_holders_win.h"
#include "plot/measurement_table.h"

TableFont TableFontOf(HDC dc) {
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    return TableFont{metrics.tmHeight, [dc](const wchar_t* text) {
                         SIZE size = {};
                         GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
                         return static_cast<std::int32_t>(size.cx);
                     }};
}

PixelRect DrawMeasurementTable(HDC dc, HFONT font, const PlotFrame& frame, const PixelRect& plotRect,
                               const PlotLayout& layout, const wchar_t* head) {
    const Selection selected(dc, font);
    const MeasurementTable table = LayOutMeasurementTable(frame, plotRect, layout, TableFontOf(dc), head);
    if (table.rowCount == 0) return PixelRect{};
    const RECT box = {table.box.left, table.box.top, table.box.right, table.box.bottom};
    // Opaque: under a translucent backing the traces would run on through
    // the digits in the very same colours.
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    SetBkMode(dc, TRANSPARENT);
    for (int r = 0; r < table.rowCount; ++r) {
        const TableRow& row = table.rows[r];
        SetTextColor(dc, row.colour);
        for (const TableCell& cell : row.cells) {
            const int length = static_cast<int>(std::wcslen(cell.text.text));
            if (length == 0) continue;
            SetTextAlign(dc, (cell.alignRight ? TA_RIGHT : TA_LEFT) | TA_TOP | TA_NOUPDATECP);
            TextOutW(dc, cell.x, row.top, cell.text.text, length);
        }
    }
    RestoreDC(dc, saved);
    return table.box;
}
