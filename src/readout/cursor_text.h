// The cursors' table as its cells read: the times of A and B with Δt and
// 1/Δt, each acquired channel's value at A, at B and ΔV, and with the
// voltage cursors V1, V2 and ΔV. The times take the time axis's unit, the
// volts the value axis's, as the readout's do.
#pragma once

#include <cstdint>

#include "acquisition/frame_exchange.h"
#include "cursors/cursors.h"
#include "readout/readout_text.h"

// A label and its value, four times: "A", "12.35 ms", "B", …
constexpr int kCursorCells = 8;
constexpr int kCursorRows = 2 + kMaxChannels;

struct CursorRowText {
    int physicalChannel;  // the channel of a channel's row; -1 for the times' and the volts' rows
    ReadoutLine cells[kCursorCells];  // empty cells stay empty
};

struct CursorTexts {
    int rowCount;  // 0: no table
    CursorRowText rows[kCursorRows];
};

// The table of a reading of the frame planned by plan, on a value axis of
// +-axisBound and a time axis showing spanSeconds. Without time cursors, or
// without a reading, there is no table; the volts' row needs no reading.
CursorTexts CursorTableTexts(const PlotPlan& plan, const CursorReading& reading, const Cursors& cursors,
                             float axisBound, double spanSeconds);

// "12.35 ms": a cursor's time in the axis's unit for spanSeconds, to the
// scan at rate.
ReadoutLine FormatCursorTime(double seconds, double spanSeconds, double rate);

// "8.000 ms", "-8.000 ms", "0 s": Δt with its sign, four significant digits.
ReadoutLine FormatTimeDifference(double seconds);

// "125.0 Hz" for a Δt of 8 ms, of either sign; "—" for none.
ReadoutLine FormatInverseTime(double seconds);
