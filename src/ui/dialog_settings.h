// How the main dialog's controls turn the user's input into settings; plain
// functions, so that the rules can be checked without a window.
#pragma once

#include <cstdint>

// The spin control steps by thousands below 100,000 and by ten thousands
// from there on; position is where the control stands before the step.
std::int32_t ScaledSpinDelta(std::int32_t position, std::int32_t delta);

// The rate after the rate field changed: the spin control's reading when it
// is a valid, non-zero position, else the current rate.
double RateFromSpinReading(double current, std::int32_t position, bool error);

// The range code for a selection of the range list, whose entries are the
// input ranges in order; any other selection keeps the current code.
std::uint16_t RangeCodeForSelection(std::intptr_t selection, std::uint16_t current);

// The channel mask after a click on check box CH0 to CH3 (control 64 to 67).
std::uint32_t ToggledChannelMask(std::uint32_t mask, int controlId);
