/*
 * Fills the cursors' table, row by row, with ready text. CursorTableTexts decides which rows there
 * are and picks one voltage unit for all of them; the row builders place labels in even cells and
 * values in odd ones, so that rows line up. The Format functions turn single times into cells.
 */
#include "readout/cursor_text.h"

#include <cmath>
#include <cwchar>

#include "scaling/units.h"

namespace {

CursorRowText TimesRow(const CursorReading& reading, double spanSeconds, double rate) {
    CursorRowText row = {};
    row.physicalChannel = -1;
    row.cells[0] = LineOf(L"A");
    row.cells[1] = FormatCursorTime(reading.seconds[0], spanSeconds, rate);
    row.cells[2] = LineOf(L"B");
    row.cells[3] = FormatCursorTime(reading.seconds[1], spanSeconds, rate);
    row.cells[4] = LineOf(L"\u0394t");
    row.cells[5] = FormatTimeDifference(reading.DeltaSeconds());
    row.cells[6] = LineOf(L"1/\u0394t");
    row.cells[7] = FormatInverseTime(reading.DeltaSeconds());
    return row;
}

// The values line up under the times of A and B.
CursorRowText ChannelRow(const CursorReading& reading, int entry, int physicalChannel, ValueUnit unit) {
    // Cells left unset stay empty: 2 and 7 on each channel's row, and 6 unless the reading is
    // clipped.
    CursorRowText row = {};
    row.physicalChannel = physicalChannel;
    std::swprintf(row.cells[0].text, kReadoutChars, L"CH%d", physicalChannel);
    row.cells[1] = FormatVolts(reading.volts[0][entry], unit);
    row.cells[3] = FormatVolts(reading.volts[1][entry], unit);
    row.cells[4] = LineOf(L"\u0394V");
    row.cells[5] = FormatVolts(reading.DeltaVolts(entry), unit);
    if (reading.clipped[entry]) row.cells[6] = LineOf(L"clipped");
    return row;
}

CursorRowText VoltsRow(const Cursors& cursors, ValueUnit unit) {
    CursorRowText row = {};
    row.physicalChannel = -1;
    row.cells[0] = LineOf(L"V1");
    row.cells[1] = FormatVolts(cursors.volts[0], unit);
    row.cells[2] = LineOf(L"V2");
    row.cells[3] = FormatVolts(cursors.volts[1], unit);
    row.cells[4] = LineOf(L"\u0394V");
    // V1 minus V2, so the sign turns when the cursors change places.
    row.cells[5] = FormatVolts(cursors.volts[0] - cursors.volts[1], unit);
    return row;
}

}  // namespace

ReadoutLine FormatCursorTime(double seconds, double spanSeconds, double rate) {
    const ShownUnit unit = TimeUnitFor(spanSeconds);
    // The step between two scans sets the decimals: at 20000 scans a second that is 0.05 ms.
    // Without a rate there is no step, and no decimals are shown.
    const int decimals = rate > 0.0 ? DecimalsToResolve(InUnit(1.0 / rate, unit)) : 0;
    ReadoutLine number = {};
    FormatFixed(number.text, kReadoutChars, InUnit(seconds, unit), decimals);
    ReadoutLine line = {};
    std::swprintf(line.text, kReadoutChars, L"%ls %ls", number.text, unit.symbol);
    return line;
}

ReadoutLine FormatTimeDifference(double seconds) {
    // A difference that is not finite also reads as zero, so FormatDuration gets only finite
    // magnitudes above zero.
    if (seconds == 0.0 || !std::isfinite(seconds)) return LineOf(L"0 s");
    const ReadoutLine magnitude = FormatDuration(std::fabs(seconds));
    ReadoutLine line = {};
    std::swprintf(line.text, kReadoutChars, L"%ls%ls", seconds < 0.0 ? L"-" : L"", magnitude.text);
    return line;
}

ReadoutLine FormatInverseTime(double seconds) {
    // Zero is caught before the division below.
    if (seconds == 0.0 || !std::isfinite(seconds)) return LineOf(L"\u2014");
    return FormatFrequency(1.0 / std::fabs(seconds));
}

CursorTexts CursorTableTexts(const PlotPlan& plan, const CursorReading& reading, const Cursors& cursors,
                             float axisBound, double spanSeconds) {
    CursorTexts texts = {};
    // Voltage cursors alone make no table; the time cursors must be on.
    if (!cursors.TimeOn()) return texts;
    const ValueUnit unit = ValueUnitForAxis(axisBound);
    if (reading.valid) {
        texts.rows[texts.rowCount++] = TimesRow(reading, spanSeconds, plan.actualRate);
        // The bound keeps the rows within kCursorRows: one for the times, at most kMaxChannels for
        // channels and one for the volts.
        for (int j = 0; j < reading.entries && j < kMaxChannels; ++j)
            texts.rows[texts.rowCount++] = ChannelRow(reading, j, plan.channels[j], unit);
    }
    // Outside the test of the reading, since these values come from the cursors themselves.
    if (cursors.VoltageOn()) texts.rows[texts.rowCount++] = VoltsRow(cursors, unit);
    return texts;
}
