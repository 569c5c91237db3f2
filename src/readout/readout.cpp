/*
 * Turns a pointer position into the text of what lies there. ColumnAt finds the column under a
 * pixel, and ReadoutAt writes its time and then a line for each channel that has a value in it.
 * MeasurementsOf looks up one channel's measurements for its tooltip. A text left empty means that
 * there is nothing to show.
 */
#include "readout/readout.h"

#include <cstdint>
#include <cwchar>

#include "scaling/nice_step.h"

namespace {

// A column at the range's limit may have been cut off by it.
bool AtLimit(const ColumnVolts& column, float voltsPerCount) {
    return column.minimum <= INT16_MIN * voltsPerCount || column.maximum >= INT16_MAX * voltsPerCount;
}

// used is the length so far and moves on only after a successful write. While it is 0 the line
// goes in without a leading line break.
void AppendLine(ReadoutText& out, std::size_t& used, const wchar_t* line) {
    if (used >= kReadoutTextChars) return;
    const int n = std::swprintf(out.text + used, kReadoutTextChars - used, used ? L"\n%ls" : L"%ls", line);
    if (n > 0) used += static_cast<std::size_t>(n);
}

}  // namespace

std::int32_t ColumnAt(const PlotFrame& frame, std::int32_t x) {
    const std::int32_t columns = frame.plan.columns;
    if (frame.plan.channelCount == 0 || columns <= 0) return -1;
    const double column = frame.xAxis.map.Inverse(static_cast<float>(x));
    // Both tests are negated comparisons: positions outside the axis go to the nearest end column,
    // and a NaN goes to 0 before it can reach the rounding.
    if (!(column > 0.0)) return 0;
    if (!(column < columns - 1)) return columns - 1;
    return RoundToInt32(column);
}

ReadoutText ReadoutAt(const PlotFrame& frame, std::int32_t column, std::int32_t firstScan) {
    ReadoutText out = {};
    const PlotPlan& plan = frame.plan;
    if (column < 0 || column >= plan.columns || !(plan.actualRate > 0.0)) return out;
    std::size_t used = 0;
    // firstScan shifts a zoomed picture's columns to the whole picture's time: from scan 1500,
    // column 25 at 4 scans a column is scan 1600, or 0.08 s at 20000 scans a second.
    const double seconds = (firstScan + static_cast<double>(column) * plan.decimation) / plan.actualRate;
    AppendLine(out, used,
               FormatReadoutTime(seconds, plan.scansPerHalf / plan.actualRate, plan.decimation / plan.actualRate).text);
    const ValueUnit unit = ValueUnitForAxis(frame.yAxis.autoscaleBound);
    for (int i = 0; i < plan.channelCount; ++i) {
        const std::vector<ColumnVolts>& values = frame.traces[i].columnVolts;
        // A channel whose trace has no value for this column is left out, and the others still get
        // their lines.
        if (static_cast<std::size_t>(column) >= values.size()) continue;
        const ColumnVolts& c = values[static_cast<std::size_t>(column)];
        AppendLine(out, used,
                   FormatReadoutValues(plan.channels[i], c.mean, c.minimum, c.maximum, unit,
                                       AtLimit(c, plan.voltsPerCount[i]))
                       .text);
    }
    return out;
}

MeasurementsText MeasurementsOf(const PlotFrame& frame, int physicalChannel) {
    return MeasurementsOf(frame, frame.measurements, physicalChannel);
}

// measurements is indexed like plan.channels, by entry and not by physical channel, so it must
// hold channelCount entries.
MeasurementsText MeasurementsOf(const PlotFrame& frame, const ChannelMeasurements* measurements, int physicalChannel) {
    const PlotPlan& plan = frame.plan;
    for (int i = 0; i < plan.channelCount; ++i) {
        // An entry without samples is passed over, and the result is then empty as for a channel
        // not in the plan.
        if (plan.channels[i] != physicalChannel || measurements[i].samples == 0) continue;
        const MeasurementTexts cells =
            FormatMeasurements(measurements[i], plan.voltsPerCount[i], plan.actualRate,
                               ValueUnitForAxis(frame.yAxis.autoscaleBound));
        return MeasurementsTooltip(physicalChannel, cells);
    }
    return MeasurementsText{};
}
