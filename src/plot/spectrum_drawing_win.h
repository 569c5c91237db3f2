// Painting the spectrum: GDI draws the tick marks and labels of its
// frequency and level axes, GDI+ one polyline per channel over the data
// area. Windows build only.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>

#include "plot/plot_layout.h"
#include "plot/spectrum_pass.h"
#include "traces/trace_drawing_win.h"

// Draws with the pen, font and text colours already selected into dc; no
// label reaches past clientWidth.
void DrawSpectrumAxes(HDC dc, const SpectrumPass& pass, const PixelRect& area, const PlotLayout& layout,
                      std::int32_t clientWidth);

// Channels go down in the channel list's order, so a later one covers an
// earlier one where they cross; drawing[] is indexed by physical channel.
void DrawSpectrumLines(Gdiplus::GpGraphics* graphics, SpectrumPass& pass, const ChannelDrawingObjects* drawing,
                       const PixelRect& area);
