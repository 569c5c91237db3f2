// The trigger level as text, in the value axis's notation: volts ("1.25",
// "-0.5"), or millivolts with the suffix "m" ("-350m"), with the user's
// decimal separator. Plain functions, so that they are checked without a
// window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Volts from text: an optional sign, digits with at most one decimal
// separator (the user's, or a point), then optionally "m" (millivolts) or
// "u"/"µ" (microvolts) and "V", with spaces around. Nothing for any other
// text.
std::optional<double> ParseVolts(std::wstring_view text, wchar_t decimal);

// Volts as the axis writes them: from 0.1 V on in volts with up to three
// decimals, below it in millivolts with up to two, no trailing zeros, "0"
// for zero.
std::wstring VoltsText(double volts, wchar_t decimal);
