// Where and at what level a triggered picture triggered: a short tick at
// the top of the data area at the crossing's column and a short mark at its
// left edge at the level, in the source channel's colour. Windows build only.
#pragma once

#include "platform_handles.h"
#include "scaling/pixel_rect.h"

struct Axis;
struct PlotLayout;
struct TriggerMark;

// The mark on the picture's axes, as drawn over plotRect: the frame's own,
// or where the user has just put it. Nothing when the mark is not shown.
void DrawTriggerMark(DeviceContext dc, const TriggerMark& mark, const Axis& xAxis, const Axis& yAxis,
                     const PixelRect& plotRect, const PlotLayout& layout);
