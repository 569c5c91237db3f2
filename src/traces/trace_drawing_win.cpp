// The traces' pens and brushes, and their drawing through GDI+'s flat API.
#include <windows.h>
#include <gdiplus.h>

#include <cstddef>

#include "traces/channel_colours.h"
#include "traces/channel_trace.h"

namespace gdip = Gdiplus::DllExports;

// The point arrays go to GDI+ as they are.
static_assert(sizeof(PointF) == sizeof(Gdiplus::PointF), "PointF must match GDI+'s PointF");
static_assert(offsetof(PointF, X) == offsetof(Gdiplus::PointF, X), "PointF must match GDI+'s PointF");
static_assert(offsetof(PointF, Y) == offsetof(Gdiplus::PointF, Y), "PointF must match GDI+'s PointF");

namespace {

const Gdiplus::PointF* AsGdiplus(const std::vector<PointF>& points) {
    return reinterpret_cast<const Gdiplus::PointF*>(points.data());
}

// A brush that cannot be made stays absent, and so does what it would fill.
GpSolidFill* NewSolidFill(Gdiplus::ARGB colour) {
    GpSolidFill* brush = nullptr;
    if (gdip::GdipCreateSolidFill(colour, &brush) != Gdiplus::Ok) return nullptr;
    return brush;
}

// An outline of 2 x columns points: one edge left to right, the other back.
void FillOutline(GpGraphics* graphics, GpSolidFill* brush, const std::vector<PointF>& outline,
                 std::int32_t columns) {
    if (!brush || outline.empty() || outline.size() != 2 * static_cast<std::size_t>(columns)) return;
    gdip::GdipFillPolygon(graphics, brush, AsGdiplus(outline), 2 * columns, Gdiplus::FillModeAlternate);
}

}  // namespace

void ChannelTrace::SetColour(std::uint16_t physicalChannel) {
    const std::uint32_t colourRef = ChannelColours[physicalChannel];
    GpPen* newPen = nullptr;
    if (gdip::GdipCreatePen1(ArgbOf(colourRef, 0xFF), 1.0f, Gdiplus::UnitWorld, &newPen) == Gdiplus::Ok)
        pen = newPen;
    bandBrush = NewSolidFill(ArgbOf(colourRef, 0xC0));
    envelopeBrush = NewSolidFill(ArgbOf(colourRef, 0x80));
}

void ChannelTrace::ReleaseDrawingObjects() {
    if (envelopeBrush) gdip::GdipDeleteBrush(envelopeBrush);
    envelopeBrush = nullptr;
    if (bandBrush) gdip::GdipDeleteBrush(bandBrush);
    bandBrush = nullptr;
    if (pen) gdip::GdipDeletePen(pen);
    pen = nullptr;
}

void ChannelTrace::DrawEnvelope(GpGraphics* graphics) const {
    FillOutline(graphics, envelopeBrush, envelopePoints, columns);
}

void ChannelTrace::DrawBand(GpGraphics* graphics) const { FillOutline(graphics, bandBrush, bandPoints, columns); }

void ChannelTrace::DrawMean(GpGraphics* graphics) const {
    if (!pen || meanPoints.empty() || meanPoints.size() != static_cast<std::size_t>(columns)) return;
    gdip::GdipDrawLines(graphics, pen, AsGdiplus(meanPoints), columns);
}
