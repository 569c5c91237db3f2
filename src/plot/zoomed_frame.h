// What the data area shows of a frame while the time axis is zoomed: the
// span's traces computed again from the frame's own scans, on a time axis
// of the span's columns, and everything else of the frame as it is. The
// measurements stay those of the whole picture. Plain code; the paint's
// record owns the view (plot/paint_plot_win.h), dialog thread only.
#pragma once

#include "acquisition/frame_exchange.h"
#include "scaling/pixel_rect.h"
#include "zoom/time_zoom.h"

struct ZoomView {
    // The user's zoom, kept from picture to picture; a new run starts
    // without it.
    TimeZoom zoom;
    // Whether the last paint showed `frame` below: zoomed, on a frame that
    // carries its scans. Otherwise the frame itself was shown, whole.
    bool shown = false;
    ShownSpan span;
    SpanColumns columns;
    // The span's picture: the plan with the span's columns and decimation,
    // the trigger's mark moved onto its columns (hidden outside them), its
    // own time axis, the traces of its scans, the whole picture's value
    // axis and measurements. Holds no scans.
    PlotFrame frame;
};

// The scan at which the frame's trigger mark stands, the first of its
// column; -1 when the picture shows no mark.
inline std::int32_t TriggerScanOf(const PlotFrame& frame) {
    return frame.mark.shown ? frame.mark.column * (frame.plan.decimation < 1 ? 1 : frame.plan.decimation) : -1;
}

// What the frame offers the zoom: its scans, and its trigger point as the
// anchor of a triggered picture.
ZoomPicture ZoomPictureOf(const PlotFrame& frame);

// The frame to draw for `frame` under view.zoom on the data area plotRect:
// view.frame, made now, or `frame` itself while not zoomed or when it has
// no scans to compute from.
const PlotFrame& ZoomedFrameOf(ZoomView& view, const PlotFrame& frame, const PixelRect& plotRect);

// The trigger's mark of a picture of `decimation` scans a column, on the
// span's columns; not shown when its scan lies outside them.
TriggerMark MarkOnSpan(const TriggerMark& mark, std::int32_t decimation, const SpanColumns& columns);

// The first scan of what the view last showed of a frame: the span's, or
// 0 for the whole picture.
inline std::int32_t FirstShownScan(const ZoomView& view) { return view.shown ? view.span.first : 0; }

// The columns that the next paint shows of `whole` under view.zoom: the
// span's while zoomed, the whole picture's plan otherwise. The input steps
// from these, so that several steps between two paints add up.
SpanColumns ColumnsUnderZoom(const ZoomView& view, const PlotFrame& whole);

// The scans that the next paint shows of `whole` under view.zoom: the
// span's while zoomed, all of them otherwise.
ShownSpan SpanUnderZoom(const ZoomView& view, const PlotFrame& whole);
