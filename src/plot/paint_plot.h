// Painting of the plot control through the back buffer. Windows build only.
#pragma once

#include "platform_handles.h"

struct PlotLayout;

// How a paint reaches the pixels. Either way the back buffer is a bitmap
// compatible with the target, and margins, data area, axes and the fills
// are drawn into it through a device context. DibSection (the program's
// form) then copies the picture into a DIB section, has the drawing library
// draw the mean lines on its rows in place, and copies it to the target
// from there: about twice as fast under Wine. CompatibleBitmap draws the
// mean lines through the device context as well. The drawing calls are the
// same; the drawing library rasterises a line on rows its own way, so the
// mean lines' pixels may lie a pixel or two apart in the two forms.
enum class BackBuffer { DibSection, CompatibleBitmap };

// Renders the whole plot control into target (any device context), with the
// layout for target's DPI, the one the data area was laid out with.
void PaintPlot(DeviceContext target);

// The same with a given layout and form.
void PaintPlotWithLayout(DeviceContext target, const PlotLayout& layout, BackBuffer form);
