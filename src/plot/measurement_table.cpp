#include "plot/measurement_table.h"

#include <algorithm>
#include <cwchar>

#include "readout/spectrum_text.h"
#include "traces/channel_colours.h"

namespace {

enum Column { kChannel, kMinimum, kMaximum, kPeakToPeak, kMean, kRms, kFrequency, kPeriod, kClipped };

constexpr const wchar_t* kHeads[kTableColumns] = {
    L"", L"Minimum", L"Maximum", L"Pk-pk", L"Mean", L"RMS", L"Frequency", L"Period", L"",
};

// The frequency and the period carry four significant digits in a unit
// that puts 1 to 999.9 before the point: as wide as these at most, but for
// the rarer units of slow signals.
constexpr const wchar_t kWidestFrequency[] = L"000.0 kHz";
constexpr const wchar_t kWidestPeriod[] = L"000.0 ms";

TableRow HeadRow(const wchar_t* heading) {
    TableRow row = {};
    row.colour = kTableHeadColour;
    for (int c = 0; c < kTableColumns; ++c) row.cells[c].text = LineOf(kHeads[c]);
    row.cells[kChannel].text = LineOf(heading);
    return row;
}

// A channel's row in its colour, its name in the first column, "CH0".
TableRow RowOfChannel(int physicalChannel) {
    TableRow row = {};
    row.colour = ChannelColours[physicalChannel];
    std::swprintf(row.cells[0].text.text, kReadoutChars, L"CH%d", physicalChannel);
    return row;
}

TableRow ChannelRow(int physicalChannel, const MeasurementTexts& texts) {
    TableRow row = RowOfChannel(physicalChannel);
    row.cells[kMinimum].text = texts.minimum;
    row.cells[kMaximum].text = texts.maximum;
    row.cells[kPeakToPeak].text = texts.peakToPeak;
    row.cells[kMean].text = texts.mean;
    row.cells[kRms].text = texts.rms;
    row.cells[kFrequency].text = texts.frequency;
    row.cells[kPeriod].text = texts.period;
    if (texts.clipped) row.cells[kClipped].text = LineOf(L"clipped");
    return row;
}

void Widen(std::int32_t& width, const TableFont& font, const wchar_t* text) {
    if (text[0] != L'\0') width = std::max(width, font.widthOf(text));
}

// The widest volts that a channel's cells can show on the frame's value
// axis: an extreme or mean at its negative end, a peak-to-peak across it.
void WidenForAxis(std::int32_t* widths, const TableFont& font, float bound, ValueUnit exact) {
    const ReadoutLine widest[] = {FormatVolts(-bound, exact), FormatVolts(2.0 * bound, exact)};
    for (int c = kMinimum; c <= kRms; ++c) {
        for (const ReadoutLine& line : widest) Widen(widths[c], font, line.text);
    }
}

// The heads, then a row for each channel of the frame that was measured,
// in the channel list's order; their count, 1 when none was.
int FillRows(const PlotFrame& frame, const MeasuredScans& measured, ValueUnit unit, TableRow* rows) {
    const PlotPlan& plan = frame.plan;
    rows[0] = HeadRow(measured.heading);
    int count = 1;
    for (int i = 0; i < plan.channelCount && i < kMaxChannels; ++i) {
        const ChannelMeasurements& m = measured.measurements[i];
        if (m.samples == 0) continue;
        const MeasurementTexts texts = FormatMeasurements(m, plan.voltsPerCount[i], plan.actualRate, unit);
        rows[count++] = ChannelRow(plan.channels[i], texts);
    }
    return count;
}

// Each column as wide as its widest text and as the widest it can show.
void MeasureColumns(const PlotFrame& frame, const MeasuredScans& measured, ValueUnit unit, const TableRow* rows,
                    int rowCount, const TableFont& font, std::int32_t* widths) {
    const PlotPlan& plan = frame.plan;
    for (int i = 0; i < plan.channelCount && i < kMaxChannels; ++i) {
        if (measured.measurements[i].samples == 0) continue;
        WidenForAxis(widths, font, frame.yAxis.autoscaleBound, CountResolvingUnit(unit, plan.voltsPerCount[i]));
    }
    Widen(widths[kFrequency], font, kWidestFrequency);
    Widen(widths[kPeriod], font, kWidestPeriod);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < kTableColumns; ++c) Widen(widths[c], font, rows[r].cells[c].text.text);
    }
}

// Sets the cells' anchors for columns side by side from x on; the right end
// of the last column.
std::int32_t PlaceColumns(const std::int32_t* widths, std::int32_t gap, std::int32_t x, TableRow* rows, int rowCount) {
    bool first = true;
    for (int c = 0; c < kTableColumns; ++c) {
        // A column whose cells are all empty takes no room: "clipped" has no
        // head, and shows only beside a channel that reached its limit.
        if (widths[c] == 0) continue;
        if (!first) x += gap;
        first = false;
        // The channel and "clipped" read from the left, the numbers line up
        // on their last digit.
        const bool alignRight = c != kChannel && c != kClipped;
        for (int r = 0; r < rowCount; ++r) {
            TableCell& cell = rows[r].cells[c];
            cell.x = alignRight ? x + widths[c] : x;
            cell.alignRight = alignRight;
        }
        x += widths[c];
    }
    return x;
}

// The table's rows one a line, its box round them at plotRect's top left.
MeasurementTable PlaceTable(MeasurementTable table, const std::int32_t* widths, const PixelRect& plotRect,
                            const PlotLayout& layout, const TableFont& font) {
    const int rowCount = table.rowCount;
    const std::int32_t left = plotRect.left + layout.tableInset;
    const std::int32_t top = plotRect.top + layout.tableInset;
    const std::int32_t lastRight =
        PlaceColumns(widths, layout.tableColumnGap, left + layout.tablePadding, table.rows, rowCount);
    for (int r = 0; r < rowCount; ++r) table.rows[r].top = top + layout.tablePadding + r * font.lineHeight;

    const std::int32_t right = lastRight + layout.tablePadding;
    const std::int32_t bottom = top + 2 * layout.tablePadding + rowCount * font.lineHeight;
    table.box = PixelRect{left, top, std::min(right, plotRect.right), std::min(bottom, plotRect.bottom)};
    return table;
}

enum FigureColumn { kFigureChannel, kPeak, kThd, kSnr, kSinad, kEnob, kFigureColumns };
static_assert(kFigureColumns <= kTableColumns, "the figures fit the table's record");

constexpr const wchar_t* kFigureHeads[kFigureColumns] = {L"", L"Peak", L"THD", L"SNR", L"SINAD", L"ENOB"};
// As wide as the figures read at most, so that the table keeps its size
// from picture to picture.
constexpr const wchar_t* kWidestFigures[kFigureColumns] = {L"", L"000.0 kHz  -000.00 dBV", L"-000.0 dB",
                                                           L"-000.0 dB", L"-000.0 dB", L"-00.00 bits"};

TableRow FigureRow(int physicalChannel, const SpectrumFigureTexts& texts) {
    TableRow row = RowOfChannel(physicalChannel);
    const ReadoutLine* cells[kFigureColumns] = {nullptr,     &texts.peak,  &texts.thd,
                                                &texts.snr, &texts.sinad, &texts.enob};
    for (int c = kPeak; c < kFigureColumns; ++c) row.cells[c].text = *cells[c];
    return row;
}

}  // namespace

MeasurementTable LayOutFigureTable(const SpectrumFigures* figures, const std::uint16_t* channels, int channelCount,
                                   const PixelRect& plotRect, const PlotLayout& layout, const TableFont& font) {
    if (channelCount <= 0) return MeasurementTable{};
    MeasurementTable table = {};
    TableRow& heads = table.rows[0];
    heads.colour = kTableHeadColour;
    for (int c = 0; c < kFigureColumns; ++c) heads.cells[c].text = LineOf(kFigureHeads[c]);
    table.rowCount = 1;
    for (int i = 0; i < channelCount && i < kMaxChannels; ++i)
        table.rows[table.rowCount++] = FigureRow(channels[i], FormatSpectrumFigures(figures[i]));

    std::int32_t widths[kTableColumns] = {};
    for (int c = 0; c < kFigureColumns; ++c) Widen(widths[c], font, kWidestFigures[c]);
    for (int r = 0; r < table.rowCount; ++r) {
        for (int c = 0; c < kFigureColumns; ++c) Widen(widths[c], font, table.rows[r].cells[c].text.text);
    }
    return PlaceTable(table, widths, plotRect, layout, font);
}

MeasurementTable LayOutMeasurementTable(const PlotFrame& frame, const PixelRect& plotRect, const PlotLayout& layout,
                                        const TableFont& font) {
    return LayOutMeasurementTable(frame, MeasuredScans{frame.measurements, L""}, plotRect, layout, font);
}

MeasurementTable LayOutMeasurementTable(const PlotFrame& frame, const MeasuredScans& measured,
                                        const PixelRect& plotRect, const PlotLayout& layout, const TableFont& font) {
    MeasurementTable table = {};
    const ValueUnit unit = ValueUnitForAxis(frame.yAxis.autoscaleBound);
    const int rowCount = FillRows(frame, measured, unit, table.rows);
    if (rowCount == 1) return MeasurementTable{};
    table.rowCount = rowCount;

    std::int32_t widths[kTableColumns] = {};
    MeasureColumns(frame, measured, unit, table.rows, rowCount, font, widths);
    return PlaceTable(table, widths, plotRect, layout, font);
}
