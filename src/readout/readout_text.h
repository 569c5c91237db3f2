// The texts that read values off the plot: the cursor readout's lines and
// each channel's measurements, formatted on the dialog thread from what the
// processing published.
#pragma once

#include <cstdint>

#include "measure/channel_measurements.h"

// A terminated line of text; longer ones are cut.
constexpr int kReadoutChars = 96;
struct ReadoutLine {
    wchar_t text[kReadoutChars];
};
// A line of text as it stands.
ReadoutLine LineOf(const wchar_t* text);

// The fewest decimals whose last digit is no coarser than resolution; 0 for
// a resolution that is no positive number.
int DecimalsToResolve(double resolution);

// Volts as the value axis of +-bound shows them: millivolts below a bound
// of 0.1 V, as its labels, with the decimals that resolve a thousandth of
// its label step.
struct ValueUnit {
    double perVolt;
    const wchar_t* name;
    int decimals;
};
ValueUnit ValueUnitForAxis(float bound);

// The same unit with the decimals that tell neighbouring counts apart, for
// values measured exactly.
ValueUnit CountResolvingUnit(ValueUnit unit, float voltsPerCount);

// "-1.30000 V": volts in the unit, with its name.
ReadoutLine FormatVolts(double volts, ValueUnit unit);

// "t = 12.35 ms": seconds from the window's start, in the time axis's unit
// for a window of spanSeconds, resolving a column of columnSeconds.
ReadoutLine FormatReadoutTime(double seconds, double spanSeconds, double columnSeconds);

// "CH0  1.234 V  (0.998 … 1.502 V)": a column's mean and its extremes,
// marked "clipped" when the column reaches the range's limit.
ReadoutLine FormatReadoutValues(int physicalChannel, float mean, float minimum, float maximum, ValueUnit unit,
                                bool clipped);

// "125.0 Hz", "8.000 ms": four significant digits in the prefixed unit that
// holds the number as written, after rounding, below 1000 (999.97 Hz reads
// "1.000 kHz"); for positive values.
ReadoutLine FormatFrequency(double hertz);
ReadoutLine FormatDuration(double seconds);

// One channel's measurements, as their cells read. Frequency and period
// read "—" unless the crossings come at regular intervals
// (measure/channel_measurements.h).
struct MeasurementTexts {
    ReadoutLine minimum;
    ReadoutLine maximum;
    ReadoutLine peakToPeak;
    ReadoutLine mean;
    ReadoutLine rms;
    ReadoutLine frequency;
    ReadoutLine period;
    bool clipped;
};
MeasurementTexts FormatMeasurements(const ChannelMeasurements& m, float voltsPerCount, double rate,
                                    ValueUnit unit);

// The measurements as several lines, for a channel's tooltip:
// "CH1" on the first, then "Minimum  -1.502 V" and so on, and "clipped".
constexpr int kMeasurementsChars = 512;
struct MeasurementsText {
    wchar_t text[kMeasurementsChars];
};
MeasurementsText MeasurementsTooltip(int physicalChannel, const MeasurementTexts& cells);
