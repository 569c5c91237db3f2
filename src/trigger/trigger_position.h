// Where a triggered picture shows its crossing: a column of the data area,
// set in whole percent of its width from the left edge. Plain numbers.
#pragma once

#include <cstdint>

// The menu's positions, in percent.
constexpr std::int32_t kTriggerPercents[] = {10, 50, 90};

// 0 to 100 %.
std::int32_t ClampTriggerPercent(std::int32_t percent);

// The crossing's column among `columns`: percent of them from the left,
// rounded down, and never past the last column, so that the picture's
// scans before the crossing are always fewer than a half buffer's.
std::int32_t TriggerColumn(std::int32_t columns, std::int32_t percent);

// The position that puts the crossing at a column (a fractional one from a
// pointer's place on the time axis): the nearest whole percent, 0 to 100.
std::int32_t TriggerPercentAt(double column, std::int32_t columns);
