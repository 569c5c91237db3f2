/*
 * Formats voltages, times, frequencies and whole sets of measurements as terminated lines in
 * fixed-size structs returned by value. A ValueUnit carries a voltage's factor, name and decimals;
 * it is derived from the axis bound and can be refined to the size of a count. FormatMeasurements
 * turns counts into cells with that refined unit, and MeasurementsTooltip joins finished cells
 * into one text. Frequencies and durations get their unit from the value itself, through Scaled.
 */
#include "readout/readout_text.h"

#include <cmath>
#include <cwchar>

#include "scaling/units.h"

namespace {

constexpr int kMaxDecimals = 9;
constexpr wchar_t kNoValue[] = L"\u2014";

ReadoutLine Number(double volts, ValueUnit unit) {
    ReadoutLine line = {};
    FormatFixed(line.text, kReadoutChars, volts * unit.perVolt, unit.decimals);
    return line;
}

// Four significant digits in the prefixed unit that puts 1 to 999.9 before
// the point. The unit and the decimals are chosen for the number as it is
// written, after rounding: 999.97 Hz reads "1.000 kHz", and 99.996 Hz
// "100.0 Hz", never "1000.0 Hz" or "100.00 Hz".
ReadoutLine Scaled(double value, const wchar_t* const* units, int unitCount, double firstUnit) {
    ReadoutLine line = {};
    double scale = firstUnit;
    int u = 0;
    // Moves to smaller units until the number reaches 1 or the units run out: 0.008 s becomes 8
    // ms, while a value below 1 in the last unit stays there as a fraction.
    while (u + 1 < unitCount && value * scale < 1.0) {
        scale *= 1000.0;
        ++u;
    }
    // Rounding in the product may lift a number just under 1 to 1000 in the next unit; this takes
    // it back.
    while (u > 0 && value * scale >= 1000.0) {
        scale /= 1000.0;
        --u;
    }
    for (int decimals = 3;;) {
        wchar_t number[kReadoutChars];
        std::swprintf(number, kReadoutChars, L"%.*f", decimals, value * scale);
        // Digits before the point: 4 - decimals of them keep four significant digits.
        const int whole = static_cast<int>(std::wcscspn(number, L"."));
        // Each pass gives up a decimal or moves to a larger unit, so the loop ends. 99.996 is
        // written "99.996", "100.00" and then "100.0"; 999.97 Hz gets to "1000.0" with one decimal
        // left and restarts as "1.000" in kHz. The largest unit has none above it, so 1234 MHz
        // reads "1234.0 MHz".
        if (whole > 4 - decimals && decimals > 1) {
            --decimals;
        } else if (whole > 3 && u > 0) {
            scale /= 1000.0;
            --u;
            decimals = 3;
        } else {
            std::swprintf(line.text, kReadoutChars, L"%ls %ls", number, units[u]);
            return line;
        }
    }
}

// used counts the characters before the terminator. It moves only when swprintf reports success,
// so the next line overwrites one that did not fit; the first test keeps the unsigned remainder
// from wrapping.
void Append(MeasurementsText& out, std::size_t& used, const wchar_t* label, const wchar_t* value) {
    if (used >= kMeasurementsChars) return;
    const int n = std::swprintf(out.text + used, kMeasurementsChars - used, L"\n%ls  %ls", label, value);
    if (n > 0) used += static_cast<std::size_t>(n);
}

}  // namespace

ReadoutLine LineOf(const wchar_t* text) {
    ReadoutLine line = {};
    std::swprintf(line.text, kReadoutChars, L"%ls", text);
    return line;
}

int DecimalsToResolve(double resolution) {
    // Written as a negation so that NaN is turned away along with zero and negative numbers.
    if (!(resolution > 0.0) || !std::isfinite(resolution)) return 0;
    int decimals = 0;
    double digit = 1.0;
    // A thousandth of a digit's slack, so that 0.01 itself needs 2 decimals.
    while (digit > resolution * 1.001 && decimals < kMaxDecimals) {
        digit /= 10.0;
        ++decimals;
    }
    return decimals;
}

ValueUnit ValueUnitForAxis(float bound) {
    const ShownUnit unit = VoltUnitFor(bound);
    const double perVolt = InUnit(1.0, unit);
    // The labels step by half the bound.
    const double step = static_cast<double>(bound) / 2.0 * perVolt;
    // For a bound of 2 V the labels step by 1 V, so the last digit must resolve 0.001 and the unit
    // gets 3 decimals.
    return ValueUnit{perVolt, unit.symbol, DecimalsToResolve(step / 1000.0)};
}

ValueUnit CountResolvingUnit(ValueUnit unit, float voltsPerCount) {
    // One count of the 10 V range is about 0.000305 V, which takes 4 decimals in volts.
    unit.decimals = DecimalsToResolve(static_cast<double>(voltsPerCount) * unit.perVolt);
    return unit;
}

ReadoutLine FormatVolts(double volts, ValueUnit unit) {
    const ReadoutLine number = Number(volts, unit);
    ReadoutLine line = {};
    std::swprintf(line.text, kReadoutChars, L"%ls %ls", number.text, unit.name);
    return line;
}

ReadoutLine FormatReadoutTime(double seconds, double spanSeconds, double columnSeconds) {
    // The span picks the unit, not the time itself, so the unit stays put as the cursor moves
    // across the window.
    const ShownUnit unit = TimeUnitFor(spanSeconds);
    ReadoutLine line = {};
    std::swprintf(line.text, kReadoutChars, L"t = %.*f %ls", DecimalsToResolve(InUnit(columnSeconds, unit)),
                  InUnit(seconds, unit), unit.symbol);
    return line;
}

ReadoutLine FormatReadoutValues(int physicalChannel, float mean, float minimum, float maximum, ValueUnit unit,
                                bool clipped) {
    const ReadoutLine meanText = FormatVolts(mean, unit);
    const ReadoutLine lowText = Number(minimum, unit);
    const ReadoutLine highText = FormatVolts(maximum, unit);
    ReadoutLine line = {};
    std::swprintf(line.text, kReadoutChars, L"CH%d  %ls  (%ls \u2026 %ls)%ls", physicalChannel, meanText.text,
                  lowText.text, highText.text, clipped ? L"  clipped" : L"");
    return line;
}

ReadoutLine FormatFrequency(double hertz) {
    static const wchar_t* const units[] = {L"MHz", L"kHz", L"Hz", L"mHz"};
    return Scaled(hertz, units, 4, 1e-6);
}

ReadoutLine FormatDuration(double seconds) {
    static const wchar_t* const units[] = {L"s", L"ms", L"\u00B5s", L"ns"};
    return Scaled(seconds, units, 4, 1.0);
}

MeasurementTexts FormatMeasurements(const ChannelMeasurements& m, float voltsPerCount, double rate,
                                    ValueUnit unit) {
    const ValueUnit exact = CountResolvingUnit(unit, voltsPerCount);
    const double volts = voltsPerCount;
    MeasurementTexts cells = {};
    cells.minimum = FormatVolts(m.minimum * volts, exact);
    cells.maximum = FormatVolts(m.maximum * volts, exact);
    cells.peakToPeak = FormatVolts(m.PeakToPeak() * volts, exact);
    cells.mean = FormatVolts(m.Mean() * volts, exact);
    cells.rms = FormatVolts(m.Rms() * volts, exact);
    const double periodScans = m.RegularPeriodScans();
    // Both cells divide by one of these numbers, so one test guards them together. 160 scans at
    // 20000 a second read "125.0 Hz" and "8.000 ms".
    if (periodScans > 0.0 && rate > 0.0 && std::isfinite(rate)) {
        cells.frequency = FormatFrequency(rate / periodScans);
        cells.period = FormatDuration(periodScans / rate);
    } else {
        cells.frequency = LineOf(kNoValue);
        cells.period = LineOf(kNoValue);
    }
    cells.clipped = m.Clipped();
    return cells;
}

MeasurementsText MeasurementsTooltip(int physicalChannel, const MeasurementTexts& cells) {
    MeasurementsText out = {};
    int n = std::swprintf(out.text, kMeasurementsChars, L"CH%d", physicalChannel);
    std::size_t used = n > 0 ? static_cast<std::size_t>(n) : 0;
    Append(out, used, L"Minimum", cells.minimum.text);
    Append(out, used, L"Maximum", cells.maximum.text);
    Append(out, used, L"Peak-to-peak", cells.peakToPeak.text);
    Append(out, used, L"Mean", cells.mean.text);
    Append(out, used, L"RMS", cells.rms.text);
    Append(out, used, L"Frequency", cells.frequency.text);
    Append(out, used, L"Period", cells.period.text);
    if (cells.clipped && used < kMeasurementsChars) {
        std::swprintf(out.text + used, kMeasurementsChars - used, L"\nclipped");
    }
    return out;
}
