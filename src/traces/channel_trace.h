// One channel's display columns: per-column minimum, maximum, mean and
// spread as point arrays, and their drawing with the pen and brushes of the
// channel's colour, which the paint's record owns (traces/trace_drawing_win.h).
#pragma once

#include <cstdint>
#include <vector>

#include "columns/column_counts.h"
#include "platform_handles.h"
#include "scaling/axis.h"
#include "traces/point_f.h"

class SampleSource;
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
// every channel's columns in one pass over the block (BeginTracesFromCounts,
// CountColumnsInBlocks, StoreColumns) and sums the counts as integers;
// otherwise, and whenever that could differ from the floats, it calls
// Compute on each.
void ComputeTraces(ChannelTrace* traces, int count, std::int32_t planColumns, std::int32_t decimation);

// Whether ComputeTraces takes the one pass in integers for these traces.
bool ComputesInIntegers(const ChannelTrace* traces, int count, std::int32_t decimation);

// The traces' part in the integer column pass: count traces, the channels
// of the block of counts at first in list order, which map their columns
// through the same axes.
struct TracesFromCounts {
    ChannelTrace* traces = nullptr;
    int count = 0;
    std::int32_t decimation = 1;
    const std::int16_t* first = nullptr;
    float voltsPerCount[kMaxChannels] = {};
    bool prepared[kMaxChannels] = {};  // false: the trace's arrays could not be made
};

// When ComputeTraces would take the integer pass for these traces, readies
// their arrays for planColumns columns and out for StoreColumns, and
// returns true; otherwise leaves both alone.
bool BeginTracesFromCounts(ChannelTrace* traces, int count, std::int32_t planColumns, std::int32_t decimation,
                           TracesFromCounts& out);

// The points of columns that the pass has just counted over traces.first:
// one block of them, at most kColumnsPerBlock.
void StoreColumns(const TracesFromCounts& traces, const CountedColumns& columns);
