/*
 * Decides whether a frame is shown zoomed and, if so, builds the picture of its span inside the
 * view. ZoomedFrameOf does this for the paint and records the result in the view; ColumnsUnderZoom
 * and SpanUnderZoom work out the same columns and span without changing it. All three rest on
 * ZoomsFrame, so input and paint agree on what is zoomed.
 */
#include "plot/zoomed_frame.h"

#include "traces/span_traces.h"

namespace {

// A frame without its scans is shown whole, zoomed or not.
bool ZoomsFrame(const TimeZoom& zoom, const PlotFrame& frame) {
    // The scans must match the plan in both count and channels, because the span is reckoned from
    // the plan but its traces are read from the scans.
    const PlotPlan& plan = frame.plan;
    return Zoomed(zoom) && plan.channelCount != 0 && frame.scans.scanCount == plan.scansPerHalf &&
           frame.scans.channelCount == plan.channelCount;
}

}  // namespace

ZoomPicture ZoomPictureOf(const PlotFrame& frame) {
    const std::int32_t trigger = TriggerScanOf(frame);
    // A picture without a mark is anchored at its first scan.
    return ZoomPicture{frame.plan.scansPerHalf, trigger >= 0 ? trigger : 0};
}

TriggerMark MarkOnSpan(const TriggerMark& mark, std::int32_t decimation, const SpanColumns& columns) {
    TriggerMark moved = mark;
    // From column to scan and back: column 100 at 16 scans a column is scan 1600; on a span from
    // scan 1500 at 4 scans a column that is 100 scans in, column 25.
    const std::int32_t scan = mark.column * decimation - columns.first;
    // The sign is tested before dividing, as integer division rounds towards zero and would put a
    // scan just left of the span in column 0.
    moved.column = scan >= 0 ? scan / columns.decimation : -1;
    moved.shown = mark.shown && scan >= 0 && moved.column < columns.columns;
    return moved;
}

const PlotFrame& ZoomedFrameOf(ZoomView& view, const PlotFrame& frame, const PixelRect& plotRect) {
    const PlotPlan& plan = frame.plan;
    view.shown = ZoomsFrame(view.zoom, frame);
    // The view's span, columns and frame keep their old values here, so they may be read only
    // while shown is true.
    if (!view.shown) return frame;
    view.span = SpanOf(view.zoom, ZoomPictureOf(frame));
    view.columns = ColumnsOfSpan(view.span, plan.columns);

    PlotFrame& shown = view.frame;
    shown.plan = plan;
    shown.plan.columns = view.columns.columns;
    shown.plan.decimation = view.columns.decimation;
    shown.mark = MarkOnSpan(frame.mark, plan.decimation, view.columns);
    shown.triggerOutcome = frame.triggerOutcome;
    shown.yAxis = frame.yAxis;
    // Its own axis: a value that differs from the last paint's refits it.
    shown.xAxis.Update(plotRect, view.columns.columns);
    for (int i = 0; i < kMaxChannels; ++i) {
        shown.measurements[i] = frame.measurements[i];
        // The traces must point at this frame's own axes; the whole picture's time axis would draw
        // them at the wrong columns.
        shown.traces[i].xAxis = &shown.xAxis;
        shown.traces[i].yAxis = &shown.yAxis;
    }
    const InterleavedScans scans{frame.scans.samples, frame.scans.channelCount, frame.scans.scanCount,
                                 plan.voltsPerCount};
    ComputeSpanTraces(shown.traces, scans, view.columns.first, view.columns.columns, view.columns.decimation);
    return shown;
}

SpanColumns ColumnsUnderZoom(const ZoomView& view, const PlotFrame& whole) {
    if (ZoomsFrame(view.zoom, whole)) return ColumnsOfSpan(SpanOf(view.zoom, ZoomPictureOf(whole)), whole.plan.columns);
    // A decimation below 1 is raised to 1, as TriggerScanOf does.
    return SpanColumns{0, whole.plan.decimation < 1 ? 1 : whole.plan.decimation, whole.plan.columns};
}

ShownSpan SpanUnderZoom(const ZoomView& view, const PlotFrame& whole) {
    if (ZoomsFrame(view.zoom, whole)) return SpanOf(view.zoom, ZoomPictureOf(whole));
    return ShownSpan{0, whole.scans.scanCount};
}
