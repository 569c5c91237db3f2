// The units that times and volts are shown in, chosen in one place for the
// axes' labels and for the texts read off the plot, and the fixed-point
// numbers both write.
#pragma once

#include <cstddef>

// A decimal unit, a thousandth of the base unit for each of its thousands.
// The axes' labels append only the prefix ("m", "µ" or nothing); the texts
// name the unit with its symbol ("ms", "mV").
struct ShownUnit {
    int thousands;
    const wchar_t* prefix;
    const wchar_t* symbol;
};

// value, in the base unit, in unit: times 1000 once per thousand, in
// double. One multiplication at a time, as the time axis has always scaled
// its span: x * 1000 * 1000 is not always x * 1e6.
double InUnit(double value, ShownUnit unit);

// A window of 10 s or more in seconds, one from 10 ms in milliseconds, a
// shorter one in microseconds: the window is always 10 units or more, so
// that a tenth of it, the time axis's step, needs no decimals.
ShownUnit TimeUnitFor(double spanSeconds);

// Below 0.1 V, labels in volts need three decimals, and "-0.002" is wider
// than the margin left of the ticks (35 pixels of 31 at 96 DPI); in
// millivolts the widest, "-2.5m", fits. From 0.1 V on, volts need two
// decimals at most and fit, where millivolts would not ("-500m", 35 pixels).
constexpr float kMillivoltsBelow = 0.1f;

// The unit of a value axis that reaches +-bound.
ShownUnit VoltUnitFor(float bound);

// value with the given decimals ("%.*f") into out, terminated, of size
// characters; returns the characters written, negative when they do not
// fit. A value that rounds to zero is written without its sign: "-0.00"
// would show a sign that is not there.
int FormatFixed(wchar_t* out, std::size_t size, double value, int decimals);
