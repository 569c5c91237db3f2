// The channels' pens and brushes, and the traces' drawing with them through
// GDI+'s flat API.
#include "traces/trace_drawing_win.h"

#include <cstddef>

#include "traces/channel_colours.h"
#include "traces/channel_trace.h"

namespace gdip = Gdiplus::DllExports;

// The point arrays go to GDI+ as they are.
static_assert(sizeof(PointF) == sizeof(Gdiplus::PointF), "PointF must match GDI+'s PointF");
// Equal size alone would still allow X and Y to be swapped, so each member's offset is checked
// too.
static_assert(offsetof(PointF, X) == offsetof(Gdiplus::PointF, X), "PointF must match GDI+'s PointF");
static_assert(offsetof(PointF, Y) == offsetof(Gdiplus::PointF, Y), "PointF must match GDI+'s PointF");

namespace {

// Only the pointer's type changes: it points into the vector's own storage and holds until the
// vector is resized or destroyed.
const Gdiplus::PointF* AsGdiplus(const std::vector<PointF>& points) {
    return reinterpret_cast<const Gdiplus::PointF*>(points.data());
}

// A brush that cannot be made stays absent, and so does what it would fill.
Gdiplus::GpSolidFill* NewSolidFill(Gdiplus::ARGB colour) {
    Gdiplus::GpSolidFill* brush = nullptr;
    if (gdip::GdipCreateSolidFill(colour, &brush) != Gdiplus::Ok) return nullptr;
    return brush;
}

// An outline of 2 x columns points: one edge left to right, the other back.
void FillOutline(GpGraphics* graphics, Gdiplus::GpSolidFill* brush, const std::vector<PointF>& outline,
                 std::int32_t columns) {
    // GDI+ is told to read 2 * columns points, so an outline of another length must not reach it:
    // 300 columns need exactly 600 points.
    if (!brush || outline.empty() || outline.size() != 2 * static_cast<std::size_t>(columns)) return;
    gdip::GdipFillPolygon(graphics, brush, AsGdiplus(outline), 2 * columns, Gdiplus::FillModeAlternate);
}

}  // namespace

ChannelDrawingObjects MakeChannelDrawingObjects(std::uint16_t physicalChannel) {
    // The channel is used as the table's index as it comes, so the caller must pass one the table
    // holds.
    const std::uint32_t colourRef = ChannelColours[physicalChannel];
    ChannelDrawingObjects objects;
    Gdiplus::GpPen* pen = nullptr;
    if (gdip::GdipCreatePen1(ArgbOf(colourRef, 0xFF), 1.0f, Gdiplus::UnitWorld, &pen) == Gdiplus::Ok)
        objects.pen = pen;
    // Each object is made on its own, so a failure here leaves the pen and the other brushes
    // usable.
    objects.dotBrush = NewSolidFill(ArgbOf(colourRef, 0xFF));
    objects.bandBrush = NewSolidFill(ArgbOf(colourRef, 0xC0));
    objects.envelopeBrush = NewSolidFill(ArgbOf(colourRef, 0x80));
    return objects;
}

void DeleteChannelDrawingObjects(ChannelDrawingObjects& objects) {
    if (objects.envelopeBrush) gdip::GdipDeleteBrush(objects.envelopeBrush);
    if (objects.bandBrush) gdip::GdipDeleteBrush(objects.bandBrush);
    if (objects.dotBrush) gdip::GdipDeleteBrush(objects.dotBrush);
    if (objects.pen) gdip::GdipDeletePen(objects.pen);
    // Clearing the pointers makes a second call find nothing to delete.
    objects = ChannelDrawingObjects{};
}

void ChannelTrace::DrawEnvelope(GpGraphics* graphics, const ChannelDrawingObjects& with) const {
    FillOutline(graphics, with.envelopeBrush, envelopePoints, columns);
}

void ChannelTrace::DrawBand(GpGraphics* graphics, const ChannelDrawingObjects& with) const {
    FillOutline(graphics, with.bandBrush, bandPoints, columns);
}

void ChannelTrace::DrawMean(GpGraphics* graphics, const ChannelDrawingObjects& with) const {
    if (!with.pen || meanPoints.empty() || meanPoints.size() != static_cast<std::size_t>(columns)) return;
    gdip::GdipDrawLines(graphics, with.pen, AsGdiplus(meanPoints), columns);
}

void DrawSampleDots(Gdiplus::GpGraphics* graphics, const ChannelTrace& trace, const ChannelDrawingObjects& with, float size,
                    float rowScale) {
    // Written as a negated comparison so that a rowScale of NaN is turned away as well as zero and
    // below, before the division.
    if (!with.dotBrush || trace.meanPoints.size() != static_cast<std::size_t>(trace.columns) || !(rowScale > 0.0f))
        return;
    const float half = size / 2.0f;
    // With size 6 and rowScale 0.75 the height is 8, which the transform brings back to 6 pixels;
    // the ellipse call takes its box's top left corner, hence the halves taken off the centre.
    const float height = size / rowScale;
    for (const PointF& point : trace.meanPoints)
        gdip::GdipFillEllipse(graphics, with.dotBrush, point.X - half, point.Y - height / 2.0f, size, height);
}
