// Painting of the plot control through the back buffer. Windows build only.
#pragma once

#include "platform_handles.h"

// Renders the whole plot control into target (any device context).
void PaintPlot(DeviceContext target);
