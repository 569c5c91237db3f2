// A physical channel's pen and brushes, in its colour, and the traces'
// drawing with them. Windows build only.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>

// What draws one physical channel's trace: the mean line's opaque pen of
// width 1, the envelope's brush of alpha 0x80 and the band's of alpha 0xC0.
// An object that cannot be made stays absent, and so does what it draws.
struct ChannelDrawingObjects {
    Gdiplus::GpPen* pen = nullptr;
    Gdiplus::GpSolidFill* dotBrush = nullptr;  // opaque, for samples drawn one by one
    Gdiplus::GpSolidFill* envelopeBrush = nullptr;
    Gdiplus::GpSolidFill* bandBrush = nullptr;
};

// Made once the drawing library has started; its owner deletes them with
// DeleteChannelDrawingObjects before the library shuts down. Deleting
// absent objects, or deleting twice, does nothing.
ChannelDrawingObjects MakeChannelDrawingObjects(std::uint16_t physicalChannel);
void DeleteChannelDrawingObjects(ChannelDrawingObjects& objects);

struct ChannelTrace;

// A dot `size` pixels across at each of the trace's mean points, in the
// channel's opaque colour: where each column is one sample, the samples.
// rowScale is what the graphics object's transform does to rows (the time
// picture fitted to the upper part of the data area); the dots' height
// undoes it, so that they stay round.
void DrawSampleDots(Gdiplus::GpGraphics* graphics, const ChannelTrace& trace, const ChannelDrawingObjects& with, float size,
                    float rowScale = 1.0f);
