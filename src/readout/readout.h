// What reading values off the plot shows, taken from the frame that the
// picture was painted from: a held or triggered picture reads what it shows.
#pragma once

#include <cstdint>

#include "acquisition/frame_exchange.h"
#include "readout/readout_text.h"

constexpr int kReadoutTextChars = 512;
struct ReadoutText {
    wchar_t text[kReadoutTextChars];  // terminated; empty when there is nothing to read
};

// The frame's column nearest to the plot control's pixel column x, within
// the frame's columns; -1 when the frame has no columns.
std::int32_t ColumnAt(const PlotFrame& frame, std::int32_t x);

// The cursor readout of a column: its time from the window's start, then
// each channel of the frame in the channel list's order with the column's
// mean and extremes. A zoomed picture's frame begins at scan firstScan of
// the picture, whose left edge the time counts from; where its columns are
// single scans, a column's values are its sample's.
ReadoutText ReadoutAt(const PlotFrame& frame, std::int32_t column, std::int32_t firstScan = 0);

// The measurements of a physical channel in the frame; empty when the frame
// holds none for it.
MeasurementsText MeasurementsOf(const PlotFrame& frame, int physicalChannel);
// The same from other measurements of the frame's list entries (those
// between the cursors).
MeasurementsText MeasurementsOf(const PlotFrame& frame, const ChannelMeasurements* measurements, int physicalChannel);
