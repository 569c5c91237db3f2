/*
 * Turns the user's lasting zoom into a span of scans on a given picture, and each zoom or pan step
 * back into a zoom. Steps start from the span as clamped to the picture, and store the new first
 * scan relative to the anchor. The last functions cut a span into columns and convert between
 * scans and x.
 */
#include "zoom/time_zoom.h"

#include <cmath>

namespace {

// Takes 64 bits so that callers can pass sums that would overflow 32; the result is narrowed only
// once it is in range.
std::int32_t Clamp(std::int64_t v, std::int32_t lo, std::int32_t hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return static_cast<std::int32_t>(v);
}

// The first scan of a span of count scans, kept inside the picture.
std::int32_t ClampFirst(std::int64_t first, std::int32_t count, const ZoomPicture& picture) {
    const std::int32_t last = picture.scans > count ? picture.scans - count : 0;
    return Clamp(first, 0, last);
}

TimeZoom Rescaled(const TimeZoom& zoom, const ZoomPicture& picture, double about, std::int32_t factor) {
    const ShownSpan before = SpanOf(zoom, picture);
    const std::int32_t count = SpanScans(picture.scans, factor);
    // Factor 1 drops the offset as well, and the count tests keep an empty span out of the
    // division below.
    if (factor == 1 || count <= 0 || before.count <= 0) return TimeZoom{};
    // The pointer's scan keeps its fraction of the span; the first scan is
    // the nearest whole one, ties to even.
    const double fraction = (about - before.first) / before.count;
    // From a whole picture of 1024 scans to factor 2 about scan 256: the fraction is 0.25 and the
    // count 512, so first is 256 - 128 = 128, and scan 256 again lies a quarter of the way in.
    const double first = std::nearbyint(about - fraction * count);
    const std::int32_t clamped = ClampFirst(static_cast<std::int64_t>(first), count, picture);
    return TimeZoom{factor, clamped - picture.anchor};
}

}  // namespace

std::int32_t SpanScans(std::int32_t scans, std::int32_t factor) { return factor < 1 ? scans : scans / factor; }

std::int32_t DeepestFactor(std::int32_t scans) {
    // For 100 scans the spans 50, 25 and 12 pass and 6 does not, so the factor ends at 8.
    std::int32_t factor = 1;
    while (SpanScans(scans, 2 * factor) >= kFewestScansShown) factor *= 2;
    return factor;
}

ShownSpan SpanOf(const TimeZoom& zoom, const ZoomPicture& picture) {
    if (!Zoomed(zoom)) return ShownSpan{0, picture.scans};
    const std::int32_t count = SpanScans(picture.scans, zoom.factor);
    const std::int64_t first = static_cast<std::int64_t>(picture.anchor) + zoom.offset;
    return ShownSpan{ClampFirst(first, count, picture), count};
}

TimeZoom ZoomIn(const TimeZoom& zoom, const ZoomPicture& picture, double about) {
    const std::int32_t factor = zoom.factor < 1 ? 1 : zoom.factor;
    if (factor * 2 > DeepestFactor(picture.scans)) return zoom;
    return Rescaled(zoom, picture, about, factor * 2);
}

TimeZoom ZoomOut(const TimeZoom& zoom, const ZoomPicture& picture, double about) {
    if (!Zoomed(zoom)) return TimeZoom{};
    return Rescaled(zoom, picture, about, zoom.factor / 2);
}

TimeZoom Pan(const TimeZoom& zoom, const ZoomPicture& picture, std::int32_t scans) {
    if (!Zoomed(zoom)) return TimeZoom{};
    const ShownSpan span = SpanOf(zoom, picture);
    // Counts from the clamped span, not from the stored offset, so that a pan away from an edge
    // moves at once even if the offset pointed beyond the picture.
    return TimeZoom{zoom.factor, ClampFirst(std::int64_t{span.first} + scans, span.count, picture) - picture.anchor};
}

TimeZoom ZoomShowing(const TimeZoom& zoom, const ZoomPicture& picture, ShownSpan span) {
    if (!Zoomed(zoom)) return TimeZoom{};
    // The factor stays as it is; the span's count serves only to clamp its first scan.
    return TimeZoom{zoom.factor, ClampFirst(span.first, span.count, picture) - picture.anchor};
}

SpanColumns ColumnsOfSpan(ShownSpan span, std::int32_t targetColumns) {
    if (span.count <= 0) return SpanColumns{span.first, 1, 0};
    // 1000 scans on 300 columns give a decimation of 3 and 333 columns, more than the target;
    // without a target the whole span becomes one column.
    std::int32_t decimation = targetColumns > 0 ? span.count / targetColumns : span.count;
    if (decimation < 1) decimation = 1;
    return SpanColumns{span.first, decimation, span.count / decimation};
}

double XOfScan(const SpanColumns& span, const PixelRect& plotRect, double scan) {
    const double column = (scan - span.first) / span.decimation;
    // A single column has no spacing to divide by, so every scan falls on the left edge.
    if (span.columns < 2) return plotRect.left;
    return plotRect.left + column * (plotRect.right - 1 - plotRect.left) / (span.columns - 1);
}

double ScanAtX(const SpanColumns& span, const PixelRect& plotRect, double x) {
    const double width = plotRect.right - 1 - plotRect.left;
    // The inverse of XOfScan; where that puts everything on one x, the span's first scan is the
    // answer. An x outside the plot gives a scan outside the span, as nothing is clamped here.
    if (span.columns < 2 || width <= 0) return span.first;
    const double column = (x - plotRect.left) * (span.columns - 1) / width;
    return span.first + column * span.decimation;
}
