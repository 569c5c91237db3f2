#include "plot/frame_refit.h"

#include "traces/span_traces.h"

namespace {

// The pixel ends that Axis::Update and Axis::Scale give an area.
Range TimePixels(const PixelRect& area) {
    return Range{static_cast<float>(area.left), static_cast<float>(area.right - 1)};
}
Range ValuePixels(const PixelRect& area) {
    return Range{static_cast<float>(area.bottom - 1), static_cast<float>(area.top)};
}

bool SamePixels(const Range& a, const Range& b) { return a.lo == b.lo && a.hi == b.hi; }

}  // namespace

bool MappedElsewhere(const PlotFrame& frame, const PixelRect& area) {
    return !SamePixels(frame.xAxis.pixel, TimePixels(area)) || !SamePixels(frame.yAxis.pixel, ValuePixels(area));
}

void RefitFrame(PlotFrame& frame, const PixelRect& area) {
    const PlotPlan& plan = frame.plan;
    const ShownScans& scans = frame.scans;
    if (plan.channelCount == 0 || scans.Empty() || scans.channelCount != plan.channelCount ||
        !MappedElsewhere(frame, area)) {
        return;
    }
    frame.xAxis.Update(area, plan.columns);
    frame.yAxis.pixel = ValuePixels(area);
    frame.yAxis.UpdateMap();

    // The whole picture: every column from the first scan on, through the
    // frame's own axes, which the traces point at only for this call.
    for (int i = 0; i < plan.channelCount; ++i) {
        frame.traces[i].xAxis = &frame.xAxis;
        frame.traces[i].yAxis = &frame.yAxis;
    }
    const InterleavedScans interleaved{scans.samples, scans.channelCount, scans.scanCount, plan.voltsPerCount};
    ComputeSpanTraces(frame.traces, interleaved, 0, plan.columns, plan.decimation);
    for (int i = 0; i < plan.channelCount; ++i) {
        frame.traces[i].xAxis = nullptr;
        frame.traces[i].yAxis = nullptr;
    }
}
