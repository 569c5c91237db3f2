// The picture's samples as text that a spreadsheet pastes: tab-separated
// cells, lines ending in CR LF. The first line names the columns, with the
// units, the granted rate and the range: "t (s) at 20000 Sa/s", then
// "CH0 (V, ±10 V)" and so on in the list's order; then one line per scan,
// the seconds from the window's start and each entry's volts, with the
// decimals that tell neighbouring scans and neighbouring counts apart.
#pragma once

#include <string>

#include "acquisition/frame_exchange.h"

// The text of the frame's scans; empty when it has none. May throw
// std::bad_alloc.
std::wstring DataText(const PlotPlan& plan, const ShownScans& scans);
