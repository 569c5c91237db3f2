// The two pairs of cursors: times A and B on the picture, volts V1 and V2 on
// the value axis, and what they read off a frame's own scans. The dialog
// thread owns the record (the paint's record holds it) and reads only the
// frame that its paint took, so no lock is involved.
#pragma once

#include <cstdint>

#include "acquisition/frame_exchange.h"
#include "measure/channel_measurements.h"
#include "scaling/pixel_rect.h"
#include "zoom/time_zoom.h"

enum class CursorMode : std::uint8_t { Off, Time, TimeAndVoltage };

enum class TimeCursor : std::uint8_t { A, B };
constexpr int kTimeCursors = 2;

struct Cursors {
    // Off at every start, so that nothing is drawn or read until asked for.
    CursorMode mode = CursorMode::Off;
    bool measureBetween = false;
    // From the picture's left edge, so that a cursor stays at its time
    // across new pictures, zoom and pan.
    double seconds[kTimeCursors] = {};
    // The one that the arrow keys move; Tab hands the hold to the other.
    TimeCursor held = TimeCursor::A;
    double volts[kTimeCursors] = {};  // V1, V2

    bool TimeOn() const { return mode != CursorMode::Off; }
    bool VoltageOn() const { return mode == CursorMode::TimeAndVoltage; }
    bool MeasuringBetween() const { return TimeOn() && measureBetween; }
    double& Held() { return seconds[static_cast<int>(held)]; }
};

// The cursors in another mode. Time cursors that come on are placed a
// third and two thirds into the span shown (fromSeconds to toSeconds),
// voltage cursors that come on at half the value axis's bound either side
// of 0 V; cursors already on stay where they are.
Cursors CursorsInMode(Cursors cursors, CursorMode mode, double fromSeconds, double toSeconds, float axisBound);

// Which cursor a press takes, the one it then drags.
enum class CursorGrab : std::uint8_t { None, A, B, V1, V2 };

// Where the cursors lie on the data area: the time cursors' x, and while
// the voltage cursors are on, their rows.
struct CursorSpots {
    std::int32_t timeX[kTimeCursors];
    bool voltsShown;
    std::int32_t voltRow[kTimeCursors];
};

// A press with Shift takes B, which it places where it is. Any other press
// within a few pixels of a cursor's line takes that cursor (of two time
// cursors the nearer, A where they meet; a time cursor before a voltage
// cursor), and elsewhere A, which it places.
CursorGrab CursorAt(const CursorSpots& spots, std::int32_t x, std::int32_t y, bool shift);

// A run of a frame's scans: `count` from `first` on.
struct ScanSpan {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

// The scan nearest to a time from the picture's left edge, within the
// picture's scanCount scans; -1 when it has none or the rate is no rate.
std::int32_t ScanAtSeconds(double seconds, double rate, std::int32_t scanCount);

// The scans that a cursor on `scan` reads in the columns shown: the whole
// column that holds it, or the one sample where samples are drawn
// (a decimation of 1); cut at the picture's ends.
ScanSpan ScansReadAt(std::int32_t scan, const SpanColumns& shown, std::int32_t scanCount);

// Where a time cursor lies on the data area's x, through the zoom's
// mapping of the columns shown; off the data area when the zoomed span
// leaves it out.
double CursorX(double seconds, double rate, const SpanColumns& shown, const PixelRect& plotRect);

// The time that a press at x puts a cursor at: the first scan of the
// nearest column, or the nearest sample where samples are drawn, within
// the picture's scanCount scans; 0 when it has none.
double CursorSecondsAtX(double x, double rate, const SpanColumns& shown, const PixelRect& plotRect,
                        std::int32_t scanCount);

// A cursor moved by one column, or one sample where samples are drawn,
// later for a positive direction, earlier for a negative one; it stops at
// the picture's first and last scans.
double CursorSecondsStepped(double seconds, int direction, double rate, const SpanColumns& shown,
                            std::int32_t scanCount);

// The scans from A to B, both included, whichever comes first; empty when
// the frame has no scans.
ScanSpan ScansBetween(const Cursors& cursors, double rate, std::int32_t scanCount);

// What the time cursors read off one frame.
struct CursorReading {
    bool valid = false;  // the frame had scans to read
    std::int32_t scan[kTimeCursors] = {};
    double seconds[kTimeCursors] = {};  // of those scans
    std::uint16_t entries = 0;          // list entries read
    // Each entry's value at A and at B: the mean of the scans read there, in volts.
    double volts[kTimeCursors][kMaxChannels] = {};
    // A sample read at either cursor lay at the range's end.
    bool clipped[kMaxChannels] = {};

    double DeltaSeconds() const { return seconds[1] - seconds[0]; }
    double DeltaVolts(int entry) const { return volts[1][entry] - volts[0][entry]; }
};

CursorReading ReadCursors(const PlotPlan& plan, const ShownScans& scans, const Cursors& cursors,
                          const SpanColumns& shown);

// What the cursors read off the frame that a paint draws, in the columns it
// shows: the values at A and B, and while they are asked for, the
// measurements of the scans from A to B. The paint's record keeps it for
// the table and the tooltips until the next paint.
struct CursorPicture {
    SpanColumns shown;
    CursorReading reading;
    bool measuredBetween = false;
    ChannelMeasurements between[kMaxChannels];
};
void ReadCursorPicture(const Cursors& cursors, const PlotFrame& frame, const SpanColumns& shown, CursorPicture& out);

// The measurements of every list entry over the scans of span alone, one
// sample at a time, as the whole picture is measured; span must lie within
// the scans. Entries beyond the scans' channels are left alone.
void MeasureScans(const ShownScans& scans, ScanSpan span, ChannelMeasurements* out);
