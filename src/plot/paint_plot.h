// Painting of the plot control through the back buffer. Windows build only.
#pragma once

#include "platform_handles.h"

struct PlotLayout;

// How the back buffer is made at the first paint: a DIB section, on whose
// pixels the drawing library draws in place (the program's form, about twice
// as fast under Wine), or a bitmap compatible with the target, which the
// drawing library reaches through a device context. Both take the same
// drawing calls and give the same pixels, except that the drawing library
// rasterises the mean lines of each form its own way and may round a
// translucent fill's blend one or two levels apart.
enum class BackBuffer { DibSection, CompatibleBitmap };

// Renders the whole plot control into target (any device context), with the
// layout for target's DPI, the one the data area was laid out with.
void PaintPlot(DeviceContext target);

// The same with a given layout; form applies only while there is no back
// buffer yet.
void PaintPlotWithLayout(DeviceContext target, const PlotLayout& layout, BackBuffer form);
