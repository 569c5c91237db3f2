#include "plot/frame_refit.h"

#include "traces/channel_trace.h"
#include "traces/sample_source.h"

namespace {

// One list entry of a frame's scans, read as the block's reader reads the
// block: the counts in place, each times its volts per count as a float.
class ScansReader final : public SampleSource {
public:
    ScansReader(const ShownScans& scans, int entry, float voltsPerCount)
        : scans(scans), entry(entry), voltsPerCount(voltsPerCount) {}
    float Get(std::int32_t row) const override {
        return static_cast<float>(scans.At(row, entry) * voltsPerCount);
    }
    bool HandCounts(SampleCounts& counts) const override {
        counts = SampleCounts{scans.samples + entry, scans.channelCount, voltsPerCount};
        return true;
    }

private:
    const ShownScans& scans;
    int entry;
    float voltsPerCount;
};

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
    if (plan.channelCount == 0 || scans.Empty() || !MappedElsewhere(frame, area)) return;
    if (scans.channelCount != plan.channelCount ||
        static_cast<std::int64_t>(plan.columns) * plan.decimation > scans.scanCount) {
        return;
    }
    frame.xAxis.Update(area, plan.columns);
    frame.yAxis.pixel = ValuePixels(area);
    frame.yAxis.UpdateMap();

    // The readers live for this call only; the frame keeps no pointer.
    ScansReader readers[kMaxChannels] = {
        {scans, 0, plan.voltsPerCount[0]}, {scans, 1, plan.voltsPerCount[1]},
        {scans, 2, plan.voltsPerCount[2]}, {scans, 3, plan.voltsPerCount[3]}};
    ChannelTrace* traces = frame.traces;
    for (int i = 0; i < plan.channelCount; ++i) {
        traces[i].xAxis = &frame.xAxis;
        traces[i].yAxis = &frame.yAxis;
        traces[i].reader = &readers[i];
    }
    ComputeTraces(traces, plan.channelCount, plan.columns, plan.decimation);
    for (int i = 0; i < plan.channelCount; ++i) {
        traces[i].xAxis = nullptr;
        traces[i].yAxis = nullptr;
        traces[i].reader = nullptr;
    }
}
