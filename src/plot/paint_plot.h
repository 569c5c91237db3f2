// Painting of the plot control through the back buffer. Windows build only.
#pragma once

#include "platform_handles.h"

struct PlotLayout;

// How the back buffer is made at the first paint: a bitmap compatible with
// the target, which the drawing library reaches through a device context (the
// program's form), or a DIB section, on whose pixels it draws in place. Both
// take the same drawing calls.
enum class BackBuffer { DibSection, CompatibleBitmap };

// Renders the whole plot control into target (any device context), with the
// layout for target's DPI, the one the data area was laid out with.
void PaintPlot(DeviceContext target);

// The same with a given layout; form applies only while there is no back
// buffer yet.
void PaintPlotWithLayout(DeviceContext target, const PlotLayout& layout, BackBuffer form);
