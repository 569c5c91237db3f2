// The measurements table's layout for a frame: its rows in the channel
// list's order and colours, its columns side by side inside a box at the
// data area's top-left, and a size that the values shown do not change.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "device/device_library.h"
#include "acquisition/plan.h"
#include "plot/measurement_table.h"
#include "traces/channel_colours.h"

namespace {

// Every character 6 pixels wide, lines 14 pixels apart.
constexpr int kCharWidth = 6;
constexpr int kLineHeight = 14;
const TableFont kFont = {kLineHeight,
                         [](const wchar_t* text) { return static_cast<std::int32_t>(kCharWidth * std::wcslen(text)); }};

// The data area of the plot control at 96 DPI.
const PixelRect kPlotRect = {44, 8, 603, 260};

// CH1 and CH3 at 20,000 Sa/s on +-2 V under a +-2 V value axis: CH1 a sine
// of 1.5 V about `offset` with a period of 100 scans, CH3 held at `ch3`
// counts.
struct Frame {
    explicit Frame(double offset = 0.2, std::int16_t ch3 = INT16_MAX, float bound = 2.0f) {
        PlotPlan& plan = frame.plan;
        plan.channelCount = 2;
        plan.channels[0] = 1;
        plan.channels[1] = 3;
        plan.scansPerHalf = 2000;
        plan.actualRate = 20000.0;
        plan.voltsPerCount[0] = plan.voltsPerCount[1] = VoltsPerCountFor(kRangeBipolar2V);
        // As Auto publishes it: the axis shows the autoscale's bound.
        frame.yAxis.value.Set(-bound, bound);
        frame.yAxis.autoscaleBound = bound;
        std::vector<std::int16_t> scans;
        for (int s = 0; s < plan.scansPerHalf; ++s) {
            const double volts = offset + 1.5 * std::sin(2 * 3.14159265358979 * s / 100);
            scans.push_back(static_cast<std::int16_t>(std::lround(volts / plan.voltsPerCount[0])));
            scans.push_back(ch3);
        }
        MeasureChannels(scans.data(), plan.scansPerHalf, 2, frame.measurements);
    }
    MeasurementTable Table(const PlotLayout& layout = PlotLayout{}) const {
        return LayOutMeasurementTable(frame, kPlotRect, layout, kFont);
    }
    PlotFrame frame;
};

std::wstring Text(const MeasurementTable& table, int row, int column) {
    return table.rows[row].cells[column].text.text;
}

// Where each column's cells are anchored: the left end of a text that
// reads from the left, the right end of a number.
std::vector<int> Anchors(const MeasurementTable& table) {
    std::vector<int> anchors;
    for (const TableCell& cell : table.rows[1].cells) anchors.push_back(cell.x);
    return anchors;
}

TEST(MeasureTable, RowsOfTheChannelsInTheListsOrderAndColours) {
    const MeasurementTable table = Frame().Table();
    ASSERT_EQ(3, table.rowCount);
    EXPECT_EQ(kTableHeadColour, table.rows[0].colour);
    EXPECT_EQ(ChannelColours[1], table.rows[1].colour);
    EXPECT_EQ(ChannelColours[3], table.rows[2].colour);
    const wchar_t* const heads[] = {L"",     L"Minimum",   L"Maximum", L"Pk-pk", L"Mean",
                                    L"RMS", L"Frequency", L"Period",  L""};
    for (int c = 0; c < kTableColumns; ++c) EXPECT_EQ(heads[c], Text(table, 0, c)) << c;
    // The texts of the tooltips, cell by cell.
    // Each extreme within a count, whose digits it shows.
    const wchar_t* const ch1[] = {L"CH1",       L"-1.29999 V", L"1.70001 V", L"3.00000 V", L"0.20000 V",
                                  L"1.07935 V", L"200.0 Hz",   L"5.000 ms",  L""};
    for (int c = 0; c < kTableColumns; ++c) EXPECT_EQ(ch1[c], Text(table, 1, c)) << c;
    const wchar_t* const ch3[] = {L"CH3",       L"1.99994 V", L"1.99994 V", L"0.00000 V", L"1.99994 V",
                                  L"1.99994 V", L"\u2014",    L"\u2014",    L"clipped"};
    for (int c = 0; c < kTableColumns; ++c) EXPECT_EQ(ch3[c], Text(table, 2, c)) << c;
}

TEST(MeasureTable, ColumnsSideBySideInsideABoxAtTheDataAreasTopLeft) {
    const PlotLayout layout;
    const MeasurementTable table = Frame().Table();
    const PixelRect& box = table.box;
    EXPECT_EQ(kPlotRect.left + layout.tableInset, box.left);
    EXPECT_EQ(kPlotRect.top + layout.tableInset, box.top);
    EXPECT_GT(layout.tableInset, layout.triggerMarkLength) << "the table would cover the trigger's marks";
    // Three rows of text inside the padding.
    EXPECT_EQ(box.top + 2 * layout.tablePadding + 3 * kLineHeight, box.bottom);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(box.top + layout.tablePadding + r * kLineHeight, table.rows[r].top);

    // The channel; five columns of volts as wide as "-2.00000 V"; the
    // frequency as wide as its head; the period as "000.0 ms"; "clipped".
    const int widths[kTableColumns] = {3, 10, 10, 10, 10, 10, 9, 8, 7};
    int left = box.left + layout.tablePadding;
    for (int c = 0; c < kTableColumns; ++c) {
        SCOPED_TRACE(c);
        const int right = left + kCharWidth * widths[c];
        // The channel and "clipped" read from the left, the numbers from the right.
        const bool alignRight = c != 0 && c != 8;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(alignRight, table.rows[r].cells[c].alignRight);
            EXPECT_EQ(alignRight ? right : left, table.rows[r].cells[c].x) << "row " << r;
        }
        left = right + layout.tableColumnGap;
    }
    EXPECT_EQ(left - layout.tableColumnGap + layout.tablePadding, box.right);

    // Without a clipped channel there is no column for it.
    const MeasurementTable unclipped = Frame(0.2, -1638).Table();
    EXPECT_EQ(table.rows[1].cells[7].x + layout.tablePadding, unclipped.box.right);

    // At 144 DPI the insets, padding and gaps scale with the layout.
    const PlotLayout at144 = PlotLayoutFor(144);
    const PixelRect area144 = {66, 12, 948, 369};
    const MeasurementTable larger = LayOutMeasurementTable(Frame().frame, area144, at144, kFont);
    EXPECT_EQ(area144.left + at144.tableInset, larger.box.left);
    EXPECT_EQ((box.right - box.left) + 2 * (at144.tablePadding - layout.tablePadding) +
                  8 * (at144.tableColumnGap - layout.tableColumnGap),
              larger.box.right - larger.box.left);
}

// The values change from picture to picture, the table's place and size do
// not: a mean of either sign, another level on CH3, a channel clipped or not
// at the same place.
TEST(MeasureTable, KeepsItsColumnsWhateverTheValuesShow) {
    const MeasurementTable reference = Frame(0.2, INT16_MAX).Table();
    struct Row {
        const char* desc;
        double offset;
        std::int16_t ch3;
    };
    for (const Row& row : {Row{"negative mean", -0.2, INT16_MAX}, Row{"zero mean", 0.0, INT16_MAX},
                           Row{"CH3 negative", 0.1, -100}, Row{"CH3 at the bottom", 0.3, INT16_MIN}}) {
        SCOPED_TRACE(row.desc);
        const MeasurementTable table = Frame(row.offset, row.ch3).Table();
        EXPECT_EQ(reference.box.left, table.box.left);
        EXPECT_EQ(reference.box.bottom, table.box.bottom);
        const std::vector<int> anchors = Anchors(table), expected = Anchors(reference);
        // "clipped" comes and goes with the clipping.
        EXPECT_EQ(std::vector<int>(expected.begin(), expected.end() - 1),
                  std::vector<int>(anchors.begin(), anchors.end() - 1));
    }
}

TEST(MeasureTable, MillivoltsUnderANarrowAxisAndNothingBeforeTheFirstHalfBuffer) {
    // 20 mV about 0 on a +-50 mV axis: its unit, with the digits of a count.
    Frame narrow(0.0, 100, 0.05f);
    narrow.frame.measurements[0] = ChannelMeasurements{};
    const MeasurementTable table = narrow.Table();
    ASSERT_EQ(2, table.rowCount) << "a channel without samples has no row";
    EXPECT_EQ(L"CH3", Text(table, 1, 0));
    EXPECT_EQ(L"6.10 mV", Text(table, 1, 1));

    Frame none;
    for (ChannelMeasurements& m : none.frame.measurements) m = ChannelMeasurements{};
    const MeasurementTable empty = none.Table();
    EXPECT_EQ(0, empty.rowCount);
    EXPECT_EQ(empty.box.left, empty.box.right);

    // A data area too small for the table cuts its box at the area's edges.
    const PixelRect tiny = {44, 8, 200, 40};
    const MeasurementTable cut = LayOutMeasurementTable(Frame().frame, tiny, PlotLayout{}, kFont);
    EXPECT_EQ(tiny.right, cut.box.right);
    EXPECT_EQ(tiny.bottom, cut.box.bottom);
}

}  // namespace
