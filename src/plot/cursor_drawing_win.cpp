#include "plot/cursor_drawing_win.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "plot/cursor_table.h"
#include "plot/gdi_holders_win.h"
#include "scaling/nice_step.h"

namespace {

constexpr const wchar_t* kTimeNames[kTimeCursors] = {L"A", L"B"};
constexpr const wchar_t* kVoltNames[kTimeCursors] = {L"V1", L"V2"};

SIZE TextSize(HDC dc, const wchar_t* text) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    return size;
}

// On black, readable over the traces.
void Label(HDC dc, int x, int y, UINT align, const wchar_t* text) {
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, align | TA_NOUPDATECP);
    TextOutW(dc, x, y, text, static_cast<int>(std::wcslen(text)));
}

// The dashes' gaps show the picture.
void DashedLine(HDC dc, POINT from, POINT to) {
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

// The pixel column of a cursor's x: left of the data area, or right of it,
// for one that the span shown leaves out.
int ColumnOfX(double x, const PixelRect& plotRect) {
    if (!(x >= plotRect.left - 0.5)) return plotRect.left - 1;
    if (!(x < plotRect.right - 0.5)) return plotRect.right;
    return RoundToInt32(x);
}

// A small triangle at the data area's edge, pointing out of it, its label
// beside it on the inside.
void EdgeArrow(HDC dc, bool left, int top, const PixelRect& plotRect, const PlotLayout& layout, const wchar_t* name) {
    const int length = layout.triggerMarkLength;
    const int edge = left ? plotRect.left : plotRect.right - 1;
    const int inside = left ? edge + length : edge - length;
    const POINT corners[] = {{edge, top + length / 2}, {inside, top}, {inside, top + length}};
    {
        // Solid, the context's own pen: a dashed outline would fray the arrow.
        const Selection solid(dc, GetStockObject(DC_PEN));
        SetDCPenColor(dc, kCursorColour);
        Polygon(dc, corners, 3);
    }
    Label(dc, left ? inside + 2 : inside - 2, top + length / 2 - TextSize(dc, name).cy / 2,
          left ? TA_LEFT | TA_TOP : TA_RIGHT | TA_TOP, name);
}

// The row of the time cursors' labels and arrows: near the top, below
// where the status line's box lies, which would hide them at the right.
int LabelTop(HDC dc, const PixelRect& plotRect, const PlotLayout& layout) {
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    return plotRect.top + layout.tableInset + metrics.tmHeight + 2 * layout.tablePadding + 2;
}

// Labelled at the top: the earlier of the two on the line's left and the
// later on its right, so that two cursors close together keep their labels
// apart, unless the label would leave the data area there.
void DrawTimeCursor(HDC dc, int x, bool labelLeft, const PixelRect& plotRect, const PlotLayout& layout,
                    const wchar_t* name) {
    const int top = LabelTop(dc, plotRect, layout);
    if (x < plotRect.left || x >= plotRect.right) {
        EdgeArrow(dc, x < plotRect.left, top, plotRect, layout, name);
        return;
    }
    DashedLine(dc, POINT{x, plotRect.top}, POINT{x, plotRect.bottom});
    const int width = TextSize(dc, name).cx;
    const bool left = labelLeft ? x - 2 - width >= plotRect.left : x + 3 + width >= plotRect.right;
    Label(dc, left ? x - 2 : x + 3, top, (left ? TA_RIGHT : TA_LEFT) | TA_TOP, name);
}

// Labelled at the right edge, above the line unless it runs along the top.
void DrawVoltageCursor(HDC dc, int row, const PixelRect& plotRect, const wchar_t* name) {
    DashedLine(dc, POINT{plotRect.left, row}, POINT{plotRect.right, row});
    const bool above = row - TextSize(dc, name).cy > plotRect.top;
    Label(dc, plotRect.right - 2, above ? row - 1 : row + 2, TA_RIGHT | (above ? TA_BOTTOM : TA_TOP), name);
}

void DrawTable(HDC dc, const Cursors& cursors, const CursorPicture& picture, const PlotFrame& frame,
               double spanSeconds, const PixelRect& plotRect, const PlotLayout& layout) {
    const float bound = frame.yAxis.autoscaleBound;
    const CursorTexts texts = CursorTableTexts(frame.plan, picture.reading, cursors, bound, spanSeconds);
    const CursorTable table = LayOutCursorTable(texts, bound, plotRect, layout, TableFontOf(dc));
    if (table.rowCount > 0) DrawTableRows(dc, table.box, table.rows, table.rowCount);
}

}  // namespace

void DrawCursors(HDC dc, HFONT font, const Cursors& cursors, const CursorPicture& picture, const PlotFrame& frame,
                 const Axis& yAxis, double spanSeconds, const PixelRect& plotRect, const PlotLayout& layout) {
    if (!cursors.TimeOn() || frame.plan.channelCount == 0) return;
    const GdiObject<HPEN> dashed(CreatePen(PS_DASH, 1, kCursorColour));
    const int saved = SaveDC(dc);
    SelectObject(dc, font);
    if (dashed.handle) SelectObject(dc, dashed.handle);
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, kCursorColour);
    IntersectClipRect(dc, plotRect.left, plotRect.top, plotRect.right, plotRect.bottom);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, kCursorColour);
    if (picture.reading.valid) {
        const CursorReading& reading = picture.reading;
        for (int c = 0; c < kTimeCursors; ++c) {
            const double x = CursorX(reading.seconds[c], frame.plan.actualRate, picture.shown, plotRect);
            const bool earlier =
                reading.seconds[c] < reading.seconds[1 - c] || (c == 0 && reading.DeltaSeconds() == 0.0);
            DrawTimeCursor(dc, ColumnOfX(x, plotRect), earlier, plotRect, layout, kTimeNames[c]);
        }
    }
    if (cursors.VoltageOn()) {
        for (int v = 0; v < kTimeCursors; ++v) {
            const int row = std::clamp(RoundToInt32(yAxis.Map(static_cast<float>(cursors.volts[v]))),
                                       plotRect.top, plotRect.bottom - 1);
            DrawVoltageCursor(dc, row, plotRect, kVoltNames[v]);
        }
    }
    DrawTable(dc, cursors, picture, frame, spanSeconds, plotRect, layout);
    RestoreDC(dc, saved);
}
