// Zoom and pan in time: which of a picture's scans the data area shows,
// how the user's steps change that, and where a scan lies on the data
// area's x. Plain numbers, no state.
//
// The zoom doubles or halves the shown span at each step: a picture of
// scansPerHalf scans (a multiple of 256) then shows scansPerHalf / factor
// scans, whole where the factor is at most 256, and at x2 the columns of
// the whole picture's plan hold exactly half their scans each. The user's
// choice (TimeZoom) outlives a picture; each picture gets its span from it
// (ShownSpan), clamped to its own scans.
#pragma once

#include <cstdint>

#include "scaling/pixel_rect.h"

// Zooming in stops at the last span of at least this many scans.
constexpr std::int32_t kFewestScansShown = 10;

// The user's zoom: a power-of-two factor (1: the whole picture), and the
// shown span's first scan counted from the picture's anchor (its first scan,
// or its trigger point when triggered), so that each new picture is shown
// at the same offset and a triggered edge stays put.
struct TimeZoom {
    std::int32_t factor = 1;
    std::int32_t offset = 0;
};

// What a picture offers the zoom: its scans and the scan its offsets count
// from (0, or the trigger point when it triggered).
struct ZoomPicture {
    std::int32_t scans = 0;
    std::int32_t anchor = 0;
};

// The scans of a picture that the data area shows: [first, first + count).
struct ShownSpan {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

// The whole picture's span, and the zoom's on a picture.
inline bool Zoomed(const TimeZoom& zoom) { return zoom.factor > 1; }
ShownSpan SpanOf(const TimeZoom& zoom, const ZoomPicture& picture);

// The scans a span of factor shows on picture: scans / factor, truncated.
std::int32_t SpanScans(std::int32_t scans, std::int32_t factor);
// The deepest factor for a picture: the last whose span holds at least
// kFewestScansShown scans (1 for a picture that small).
std::int32_t DeepestFactor(std::int32_t scans);

// One step in or out, keeping the scan at position `about` (a scan of the
// picture, fractional) where it is on the data area; beyond the deepest
// or the whole picture the zoom stays as it is. Clamped to the picture.
TimeZoom ZoomIn(const TimeZoom& zoom, const ZoomPicture& picture, double about);
TimeZoom ZoomOut(const TimeZoom& zoom, const ZoomPicture& picture, double about);
// Moves the span by `scans` (later: positive), stopping at the picture's
// edges.
TimeZoom Pan(const TimeZoom& zoom, const ZoomPicture& picture, std::int32_t scans);
// The zoom that shows span `span` of picture (the span clamped first).
TimeZoom ZoomShowing(const TimeZoom& zoom, const ZoomPicture& picture, ShownSpan span);

// A span cut into display columns by the processing's rule: decimation =
// scans / target columns (at least 1), truncated, and columns = scans /
// decimation, so that the whole picture of a plan of `columns` columns
// comes out as that plan. A trailing part of a column is left out.
struct SpanColumns {
    std::int32_t first = 0;       // first scan of column 0
    std::int32_t decimation = 1;  // scans to a column
    std::int32_t columns = 0;
};
SpanColumns ColumnsOfSpan(ShownSpan span, std::int32_t targetColumns);

// The data area's x of a scan position (fractional, in the picture's scans)
// and back, as the time axis maps columns: column c (scans first +
// c x decimation on) at plotRect.left + c x (width - 1) / (columns - 1).
double XOfScan(const SpanColumns& span, const PixelRect& plotRect, double scan);
double ScanAtX(const SpanColumns& span, const PixelRect& plotRect, double x);
