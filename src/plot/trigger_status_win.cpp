// The status line through GDI: the stock black brush and the text in the
// device context's own colours, all put back as they were.
#include <windows.h>

#include <cwchar>

#include "plot/gdi_holders_win.h"
#include "plot/trigger_status.h"

void DrawTriggerStatus(HDC dc, HFONT font, const ReadoutLine& text, const PixelRect& plotRect,
                       const PixelRect& tableBox, const PlotLayout& layout) {
    if (text.text[0] == L'\0') return;
    const Selection selected(dc, font);
    const TriggerStatusLine line = LayOutTriggerStatus(text.text, plotRect, tableBox, layout, TableFontOf(dc));
    const RECT box = {line.box.left, line.box.top, line.box.right, line.box.bottom};
    if (box.right <= box.left) return;
    // Opaque, as the measurements table: the traces must not run through it.
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kStatusColour);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(dc, line.textLeft, line.textTop, text.text, static_cast<int>(std::wcslen(text.text)));
    RestoreDC(dc, saved);
}
