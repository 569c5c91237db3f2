// Painting of the plot control through the back buffer. Windows build only.
#pragma once

#include <cstdint>

#include "acquisition/frame_exchange.h"
#include "platform_handles.h"

struct AppState;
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

// A top-down 32-bit DIB section as large as the back buffer, on whose rows
// the drawing library draws the mean lines in place.
struct LineRows {
    BitmapHandle bitmap = nullptr;  // owned
    std::uint8_t* bits = nullptr;   // the bitmap's pixels
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What painting keeps from one paint to the next. Dialog thread only.
struct PlotPaint {
    // Made by the first paint at its size and kept: the plot control never
    // resizes.
    BitmapHandle backBitmap = nullptr;
    // Made by the first paint that draws the lines on rows, and made anew
    // only for a paint of another size.
    LineRows lineRows;
    // The paint's own copy of the published frame (frame_exchange.h).
    PlotFrame frame;
};

// Deletes the record's bitmaps and frees its frame's points; the next paint
// with it starts afresh. Harmless on a record that holds nothing.
void ReleasePlotPaint(PlotPaint& paint);

// The size of the area painted, from (0, 0): the plot control's client area.
struct ClientSize {
    std::int32_t width;
    std::int32_t height;
};

// The program's paint of the plot control into target (any device context):
// the program's record and state, the control's size, the layout for
// target's DPI (the one the data area was laid out with), the DIB section.
void PaintPlot(DeviceContext target);

// A paint of the frame that source publishes, with the record, size, layout
// and form given. Reads source's plan, data area and the traces' drawing
// objects, which the dialog thread owns.
void PaintPlotFrom(PlotPaint& paint, AppState& source, ClientSize size, DeviceContext target,
                   const PlotLayout& layout, BackBuffer form);
