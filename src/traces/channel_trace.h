// One channel's display columns: per-column minimum, maximum, mean and
// spread as point arrays, and their drawing with the pen and brushes of the
// channel's colour, which the paint's record owns (traces/trace_drawing_win.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform_handles.h"
#include "scaling/axis.h"
#include "traces/point_f.h"

class SampleSource;
class CountsFollower;
struct ChannelDrawingObjects;

// A column's mean and extremes in volts, as the readout shows them.
struct ColumnVolts {
    float mean;
    float minimum;
    float maximum;
};

struct ChannelTrace {
    std::vector<PointF> meanPoints;        // columns points; empty when absent
    std::vector<PointF> envelopePoints;    // 2 x columns, only while decimation > 1
    std::vector<PointF> bandPoints;        // 2 x columns, only while decimation > 1
    std::vector<ColumnVolts> columnVolts;  // columns entries; empty when absent
    std::int32_t columns = 0;              // the column count the arrays were made for
    const Axis* xAxis = nullptr;           // not owned
    const Axis* yAxis = nullptr;           // not owned
    SampleSource* reader = nullptr;        // created at Start, deleted at Stop

    // Condenses decimation samples per column; reuses the arrays unless the
    // column count changed. Reads the samples as the reader gives them, in
    // floats: a float sum and a double sum of squares, in sample order.
    void Compute(std::int32_t planColumns, std::int32_t decimation);
    void FreePoints();

    // Drawing with the objects of the trace's physical channel (Windows
    // build only, traces/trace_drawing_win.cpp).
    void DrawEnvelope(GpGraphics* graphics, const ChannelDrawingObjects& with) const;
    void DrawBand(GpGraphics* graphics, const ChannelDrawingObjects& with) const;
    void DrawMean(GpGraphics* graphics, const ChannelDrawingObjects& with) const;
};

// Compute on each of count traces, with the same points to the bit. When the
// traces read the channels of one block of counts in list order, it takes
// every channel's columns in one pass over the block and sums the counts as
// integers; otherwise, and whenever that could differ from the floats, it
// calls Compute on each. The one pass tells a follower of each column as it
// counts it; the floats tell it nothing.
void ComputeTraces(ChannelTrace* traces, int count, std::int32_t planColumns, std::int32_t decimation,
                   CountsFollower* follower = nullptr);

// Whether ComputeTraces takes the one pass in integers for these traces.
bool ComputesInIntegers(const ChannelTrace* traces, int count, std::int32_t decimation);
