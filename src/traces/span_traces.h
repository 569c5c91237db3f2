// A picture's traces computed again from its own scans, for a span of them
// and a column count of the caller's choosing: the dialog thread's way to
// show part of a picture (a zoom) or the whole at another width, with the
// processing's column pass and points.
#pragma once

#include <cstdint>

#include "traces/channel_trace.h"

// A picture's scans as a frame carries them: scans of `channels` counts
// each, scan-major, and each channel's volts per count.
struct InterleavedScans {
    const std::int16_t* samples = nullptr;
    int channels = 0;
    std::int32_t scans = 0;
    const float* voltsPerCount = nullptr;
};

// Fills traces[0, scans.channels) with `columns` columns of `decimation`
// scans each from scan `first` on, mapped through each trace's own xAxis
// and yAxis (which the caller sets, the xAxis for these columns), exactly
// as the processing fills the device thread's traces: the same points to
// the bit for the same scans, columns and axes. Columns that the scans do
// not hold are left out. The traces' readers are their own only during the
// call; each is null after it.
void ComputeSpanTraces(ChannelTrace* traces, const InterleavedScans& scans, std::int32_t first,
                       std::int32_t columns, std::int32_t decimation);
