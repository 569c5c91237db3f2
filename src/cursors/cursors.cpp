/*
 * Places, grabs and moves the cursors, and reads a frame's scans at and between them. Time cursors
 * are kept in seconds; ScanAtSeconds turns them into scan numbers within the picture, or -1, and
 * both the readings and the steps go through it. For a paint, ReadCursorPicture first has
 * ReadCursors average the column under each time cursor, and measures the stretch from A to B only
 * if that reading is valid.
 */
#include "cursors/cursors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "scaling/nice_step.h"

namespace {

bool AtRangeEnd(std::int16_t count) { return count == INT16_MIN || count == INT16_MAX; }

// The column of the shown columns that holds a scan; floor division, so
// that a scan before the first column falls in a column before it.
std::int32_t ColumnOfScan(std::int32_t scan, const SpanColumns& shown) {
    const std::int32_t per = std::max<std::int32_t>(shown.decimation, 1);
    const std::int32_t offset = scan - shown.first;
    // Plain division would round toward zero and put scans just before the first column into
    // column 0. With per 10, offsets -1 and -10 both give -1, and -11 gives -2.
    return offset >= 0 ? offset / per : -((-offset + per - 1) / per);
}

// How far beside a cursor's line a press still takes it: a dashed line of
// one pixel is too thin to hit otherwise.
constexpr std::int32_t kGrabSlack = 3;

}  // namespace

Cursors CursorsInMode(Cursors cursors, CursorMode mode, double fromSeconds, double toSeconds, float axisBound) {
    const double span = toSeconds - fromSeconds;
    if (!cursors.TimeOn() && mode != CursorMode::Off) {
        cursors.seconds[0] = fromSeconds + span / 3.0;
        cursors.seconds[1] = fromSeconds + span * 2.0 / 3.0;
        cursors.held = TimeCursor::A;
    }
    if (!cursors.VoltageOn() && mode == CursorMode::TimeAndVoltage) {
        cursors.volts[0] = axisBound / 2.0;
        cursors.volts[1] = -axisBound / 2.0;
    }
    // Set last, because the tests above ask which cursors were on before the change. Going from
    // Time to TimeAndVoltage thus places only the voltage cursors.
    cursors.mode = mode;
    return cursors;
}

CursorGrab CursorAt(const CursorSpots& spots, std::int32_t x, std::int32_t y, bool shift) {
    if (shift) return CursorGrab::B;
    const std::int32_t toA = std::abs(x - spots.timeX[0]);
    const std::int32_t toB = std::abs(x - spots.timeX[1]);
    // With A at 100 and B at 104, a press at 103 is 3 from A and 1 from B, so it takes B; at 102
    // the tie goes to A.
    if (std::min(toA, toB) <= kGrabSlack) return toA <= toB ? CursorGrab::A : CursorGrab::B;
    // The rows count only while the voltage cursors are shown.
    if (spots.voltsShown) {
        const std::int32_t to1 = std::abs(y - spots.voltRow[0]);
        const std::int32_t to2 = std::abs(y - spots.voltRow[1]);
        if (std::min(to1, to2) <= kGrabSlack) return to1 <= to2 ? CursorGrab::V1 : CursorGrab::V2;
    }
    return CursorGrab::A;
}

std::int32_t ScanAtSeconds(double seconds, double rate, std::int32_t scanCount) {
    // The negated comparison also turns away a rate that is not a number.
    if (scanCount <= 0 || !(rate > 0.0) || !std::isfinite(rate)) return -1;
    const double scan = seconds * rate;
    // Clamped first, so that the rounding never sees a time far off the picture.
    if (!(scan > 0.0)) return 0;
    if (!(scan < scanCount - 1)) return scanCount - 1;
    return RoundToInt32(scan);
}

ScanSpan ScansReadAt(std::int32_t scan, const SpanColumns& shown, std::int32_t scanCount) {
    const std::int32_t per = std::max<std::int32_t>(shown.decimation, 1);
    const std::int32_t column = ColumnOfScan(scan, shown);
    // With first 100, decimation 10 and 95 scans, scan 94 lies in column -1, scans 90 to 99, which
    // the picture's end cuts to 90 to 94.
    const std::int32_t first = std::max(shown.first + column * per, 0);
    const std::int32_t end = std::min(shown.first + (column + 1) * per, scanCount);
    return ScanSpan{first, std::max(end - first, 0)};
}

double CursorX(double seconds, double rate, const SpanColumns& shown, const PixelRect& plotRect) {
    return XOfScan(shown, plotRect, seconds * rate);
}

double CursorSecondsAtX(double x, double rate, const SpanColumns& shown, const PixelRect& plotRect,
                        std::int32_t scanCount) {
    if (scanCount <= 0 || !(rate > 0.0)) return 0.0;
    const double column = (ScanAtX(shown, plotRect, x) - shown.first) / std::max<std::int32_t>(shown.decimation, 1);
    // With first 100 and decimation 10, an x over scan 127 is column 2.7, rounds to 3 and gives
    // scan 130.
    const std::int64_t scan = std::int64_t{shown.first} + RoundToInt(column) * shown.decimation;
    return static_cast<double>(std::clamp<std::int64_t>(scan, 0, scanCount - 1)) / rate;
}

double CursorSecondsStepped(double seconds, int direction, double rate, const SpanColumns& shown,
                            std::int32_t scanCount) {
    const std::int32_t scan = ScanAtSeconds(seconds, rate, scanCount);
    if (scan < 0) return seconds;
    const std::int64_t step = std::max<std::int32_t>(shown.decimation, 1);
    // Added in 64 bits, then clamped: with 1,000 scans and a step of 10, scan 995 moves to 1005
    // and stops at 999. Direction 0 only snaps the time to its nearest scan.
    const std::int64_t moved = std::int64_t{scan} + (direction > 0 ? step : direction < 0 ? -step : 0);
    return static_cast<double>(std::clamp<std::int64_t>(moved, 0, scanCount - 1)) / rate;
}

ScanSpan ScansBetween(const Cursors& cursors, double rate, std::int32_t scanCount) {
    const std::int32_t a = ScanAtSeconds(cursors.seconds[0], rate, scanCount);
    const std::int32_t b = ScanAtSeconds(cursors.seconds[1], rate, scanCount);
    if (a < 0 || b < 0) return ScanSpan{};
    // Both ends count: A on scan 40 and B on scan 10 give 31 scans from 10, and two cursors on one
    // scan give 1.
    return ScanSpan{std::min(a, b), std::abs(b - a) + 1};
}

CursorReading ReadCursors(const PlotPlan& plan, const ShownScans& scans, const Cursors& cursors,
                          const SpanColumns& shown) {
    CursorReading reading;
    const int entries = std::min<int>(scans.channelCount, plan.channelCount);
    const double rate = plan.actualRate;
    // Time 0 serves as a probe: ScanAtSeconds returns -1 only for a missing scan count or an
    // unusable rate, so the calls in the loop below cannot return it.
    if (scans.Empty() || entries == 0 || ScanAtSeconds(0.0, rate, scans.scanCount) < 0) return reading;
    reading.valid = true;
    reading.entries = static_cast<std::uint16_t>(entries);
    for (int c = 0; c < kTimeCursors; ++c) {
        const std::int32_t scan = ScanAtSeconds(cursors.seconds[c], rate, scans.scanCount);
        reading.scan[c] = scan;
        // The time of the scan actually read, which can differ from the cursor's own time by the
        // rounding.
        reading.seconds[c] = scan / rate;
        const ScanSpan read = ScansReadAt(scan, shown, scans.scanCount);
        for (int j = 0; j < entries; ++j) {
            // Summed as integers: exact, whatever the column's length.
            std::int64_t sum = 0;
            for (std::int32_t s = read.first; s < read.first + read.count; ++s) {
                const std::int16_t count = scans.At(s, j);
                sum += count;
                // Stays set once set, over both cursors, so it does not tell which of them met the
                // range's end.
                reading.clipped[j] = reading.clipped[j] || AtRangeEnd(count);
            }
            // read.count is at least 1 here, since the column holds scan and scan lies within the
            // picture.
            reading.volts[c][j] = static_cast<double>(sum) / read.count * plan.voltsPerCount[j];
        }
    }
    return reading;
}

void ReadCursorPicture(const Cursors& cursors, const PlotFrame& frame, const SpanColumns& shown, CursorPicture& out) {
    out.shown = shown;
    out.reading = cursors.TimeOn() ? ReadCursors(frame.plan, frame.scans, cursors, shown) : CursorReading{};
    out.measuredBetween = cursors.MeasuringBetween() && out.reading.valid;
    // between keeps its earlier contents here, so measuredBetween must be checked before it is
    // read.
    if (!out.measuredBetween) return;
    MeasureScans(frame.scans, ScansBetween(cursors, frame.plan.actualRate, frame.scans.scanCount), out.between);
}

void MeasureScans(const ShownScans& scans, ScanSpan span, ChannelMeasurements* out) {
    if (scans.Empty() || span.count <= 0) return;
    // Samples are interleaved, so scan 10 of four channels starts at sample 40.
    const std::ptrdiff_t firstSample = static_cast<std::ptrdiff_t>(span.first) * scans.channelCount;
    MeasureChannels(scans.samples + firstSample, span.count, scans.channelCount, out);
}
