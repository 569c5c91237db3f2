// The axes' ticks and labels, drawn with GDI's current pen, font and colours.
#include <windows.h>

#include "plot/axis_layout.h"
#include "scaling/axis.h"

namespace {

// A label that does not fit its buffer is left out; its tick stays.
void DrawLabel(HDC dc, int x, int y, const AxisLabel& label) {
    if (label.count >= 0) TextOutW(dc, x, y, label.text, label.count);
}

void DrawLine(HDC dc, int fromX, int fromY, int toX, int toY) {
    MoveToEx(dc, fromX, fromY, nullptr);
    LineTo(dc, toX, toY);
}

}  // namespace

void DrawValueTick(DeviceContext dc, std::int32_t from, std::int32_t to, std::int32_t row, std::int32_t labelRight,
                   std::int32_t baseline, const AxisLabel& label) {
    DrawLine(dc, from, row, to, row);
    DrawLabel(dc, labelRight, baseline, label);
}

void Axis::DrawValueAxis(DeviceContext dc, const PixelRect& plotRect, const AxisMarks& marks) const {
    const ValueAxisTicks ticks = ValueAxisTicksOf(*this, plotRect, marks);
    // Labels hang right-aligned on their baseline; text output leaves the
    // current position alone.
    SetTextAlign(dc, TA_BASELINE | TA_RIGHT);
    for (int i = 0; i < ticks.count; ++i) {
        DrawValueTick(dc, ticks.longFrom, ticks.longTo, ticks.longRows[i], ticks.labelRight,
                      ticks.labelBaselines[i], ticks.labels[i]);
    }
    for (int i = 0; i < ticks.count - 1; ++i)
        DrawLine(dc, ticks.shortFrom, ticks.shortRows[i], ticks.shortTo, ticks.shortRows[i]);
}

void Axis::DrawTimeAxis(DeviceContext dc, const PixelRect& plotRect, const AxisMarks& marks,
                        std::int32_t scansPerHalf, double actualRate, std::int32_t clientWidth) const {
    DrawTimeAxisTicks(dc, TimeAxisTicksOf(*this, plotRect, marks, scansPerHalf, actualRate), clientWidth);
}

void DrawTimeAxisTicks(DeviceContext dc, const TimeAxisTicks& ticks, std::int32_t clientWidth) {
    for (int i = 0; i < ticks.count; ++i) {
        DrawLine(dc, ticks.columns[i], ticks.tickFrom, ticks.columns[i], ticks.tickTo);
        const AxisLabel& label = ticks.labels[i];
        if (label.count < 0) continue;
        // Measured in the font selected, which is the one drawn in.
        SIZE size = {};
        GetTextExtentPoint32W(dc, label.text, label.count, &size);
        // Each label is centred under the end of its tick: text output starts
        // at the current position that LineTo leaves there, and ignores its
        // own coordinates. One that would reach the control's right edge
        // ends a pixel inside it instead.
        const bool fits = TimeLabelFits(ticks.columns[i], size.cx, clientWidth);
        if (!fits) MoveToEx(dc, clientWidth - kLabelInset, ticks.tickTo, nullptr);
        SetTextAlign(dc, (fits ? TA_CENTER : TA_RIGHT) | TA_UPDATECP);
        DrawLabel(dc, 0, 0, label);
    }
}
