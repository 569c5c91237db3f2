/*
 * Converts between whole percent and a column of the data area, with both directions holding their
 * results in range.
 */
#include "trigger/trigger_position.h"

#include <cmath>

#include "scaling/nice_step.h"

std::int32_t ClampTriggerPercent(std::int32_t percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }

std::int32_t TriggerColumn(std::int32_t columns, std::int32_t percent) {
    if (columns <= 0) return 0;
    const std::int64_t column = static_cast<std::int64_t>(columns) * ClampTriggerPercent(percent) / 100;
    // 100 percent of 300 columns gives 300, one past the end, so 299 is returned.
    return static_cast<std::int32_t>(column < columns ? column : columns - 1);
}

std::int32_t TriggerPercentAt(double column, std::int32_t columns) {
    if (columns <= 0 || std::isnan(column)) return 0;
    const double percent = column * 100.0 / columns;
    if (percent <= 0.0) return 0;
    if (percent >= 100.0) return 100;
    return RoundToInt32(percent);  // the nearest, ties to even
}
