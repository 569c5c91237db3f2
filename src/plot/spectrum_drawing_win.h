// The spectrum's picture: its frequency and level axes beside a data area,
// and each channel's line in the channel's colour over it. Windows build
// only.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>

#include "plot/plot_layout.h"
#include "plot/spectrum_pass.h"
#include "traces/trace_drawing_win.h"

// Ticks and labels with GDI's current pen, font and colours; labels end
// inside a control clientWidth pixels wide.
void DrawSpectrumAxes(HDC dc, const SpectrumPass& pass, const PixelRect& area, const PlotLayout& layout,
                      std::int32_t clientWidth);

// The lines, in the channel list's order, so that a higher channel lies
// above; drawing holds each physical channel's objects.
void DrawSpectrumLines(Gdiplus::GpGraphics* graphics, SpectrumPass& pass, const ChannelDrawingObjects* drawing,
                       const PixelRect& area);
