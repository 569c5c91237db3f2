#include "plot/trigger_mark_win.h"

#include <windows.h>

#include <algorithm>

#include "acquisition/frame_exchange.h"
#include "plot/plot_layout.h"
#include "scaling/nice_step.h"
#include "traces/channel_colours.h"

void DrawTriggerMark(HDC dc, const TriggerMark& mark, const Axis& xAxis, const Axis& yAxis,
                     const PixelRect& plotRect, const PlotLayout& layout) {
    if (!mark.shown) return;
    // The device context's own brush: nothing to make or delete.
    SetDCBrushColor(dc, ChannelColours[mark.channel]);
    const HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    const int width = layout.triggerMarkWidth;
    const int length = layout.triggerMarkLength;

    const int x = RoundToInt32(xAxis.Map(static_cast<float>(mark.column))) - width / 2;
    const RECT tick = {x, plotRect.top, x + width, plotRect.top + length};
    FillRect(dc, &tick, brush);

    // A level beyond the value axis shows at the data area's edge on its side.
    const int row = RoundToInt32(yAxis.Map(mark.levelVolts)) - width / 2;
    const int y = std::clamp(row, plotRect.top, plotRect.bottom - width);
    const RECT level = {plotRect.left, y, plotRect.left + length, y + width};
    FillRect(dc, &level, brush);
}
