// Painting of the plot control through the back buffer. Windows build only.
#pragma once

#include "platform_handles.h"

struct PlotLayout;

// Renders the whole plot control into target (any device context), with the
// layout for target's DPI, the one the data area was laid out with.
void PaintPlot(DeviceContext target);

// The same with a given layout.
void PaintPlotWithLayout(DeviceContext target, const PlotLayout& layout);
