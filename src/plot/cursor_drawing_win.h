// The cursors over the picture: A and B as dashed vertical lines labelled
// at their top, or as small arrows at the data area's edge on their side
// while the zoomed span leaves them out; V1 and V2 as dashed horizontal
// lines labelled at the right edge; the cursors' table at the bottom-left.
// Windows build only.
#pragma once

#include <cstdint>

#include "acquisition/frame_exchange.h"
#include "cursors/cursors.h"
#include "plot/plot_layout.h"
#include "platform_handles.h"
#include "scaling/pixel_rect.h"

// White: no channel's colour, so that a cursor never reads as a trace.
constexpr std::uint32_t kCursorColour = 0x00FFFFFF;

// Nothing while the cursors are off. The table's times take the unit of a
// time axis showing spanSeconds; V1 and V2 lie on yAxis, the value axis of
// the time picture in plotRect, which the frame's own maps onto the whole
// data area. Makes one pen for the call.
void DrawCursors(DeviceContext dc, FontHandle font, const Cursors& cursors, const CursorPicture& picture,
                 const PlotFrame& frame, const Axis& yAxis, double spanSeconds, const PixelRect& plotRect,
                 const PlotLayout& layout);
