// The picture's samples as text that a spreadsheet pastes: tab-separated
// cells, lines ending in CR LF. The first line names the columns, with the
// units, the granted rate and the range: "t (s) at 20000 Sa/s", then
// "CH0 (V, ±10 V)" and so on in the list's order; then one line per scan,
// the seconds from the window's start and each entry's volts, with the
// decimals that tell neighbouring scans and neighbouring counts apart.
// Numbers take the user's decimal separator, so that a spreadsheet in a
// decimal-comma locale reads them as numbers; the cells stay apart by tabs
// whatever the separator.
#pragma once

#include <cstdint>
#include <string>

#include "acquisition/frame_exchange.h"
#include "zoom/time_zoom.h"

// The separator that the cells' numbers take: the user's, unless it could
// break the cells or read as part of a number (empty, a tab or line end, a
// digit, a sign, longer than three characters), then ".".
std::wstring CellDecimalSeparator(const std::wstring& usersSeparator);

// value rounded to decimals, half away from zero, with the separator before
// its decimals: a cell's number.
void AppendDecimal(std::wstring& out, double value, int decimals, const std::wstring& separator);
// "20000", or "19999.5": a rate to a thousandth, trailing zeros left out.
std::wstring RateText(double rate, const std::wstring& separator);

// The text of the frame's scans, with decimalSeparator (as
// CellDecimalSeparator gives it) between each number's whole part and its
// decimals; empty when it has none. A zoomed picture copies the scans of
// its span alone, their seconds still from the picture's left edge. May
// throw std::bad_alloc.
std::wstring DataText(const PlotPlan& plan, const ShownScans& scans, const std::wstring& decimalSeparator,
                      ShownSpan span = ShownSpan{0, INT32_MAX});
