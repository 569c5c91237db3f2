// The trigger's status line: its text for each state of the trigger and the
// picture, and its place at the data area's top-right, clear of the
// measurements table and of the trigger's marks, at 96, 144 and 192 DPI.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>

#include "plot/plot_layout.h"
#include "plot/trigger_status.h"
#include "scaling/input_ranges.h"

namespace {

// A view of a trigger on a range of +-10 V. The fourth value of its settings, the user's own
// level, stays 0, while levelVolts goes into the view. The rows expect the view's level in the
// text, so a status that read the settings would show 0.00 V.
TriggerView On(int source, TriggerEdge edge, TriggerMode mode, float levelVolts, bool acquired = true) {
    TriggerView view;
    view.settings = TriggerSettings{source, edge, mode, 0};
    view.sourceAcquired = acquired;
    view.levelVolts = levelVolts;
    view.fullScaleVolts = 10.0f;
    return view;
}

struct Picture {
    bool acquisition;  // a run's picture, under a value axis of +-bound
    float bound;
    TriggerOutcome outcome;
};

TEST(TriggerStatus, TextForEachStateOfTheTriggerAndThePicture) {
    // A view left at its defaults is a trigger that is off, and its status stays empty whether the
    // picture is live, held or kept.
    const TriggerView off;
    struct Row {
        const char* desc;
        TriggerView view;
        Picture picture;
        // With the trigger on, these choose the last word: kept gives Stopped even where held is
        // set too, held alone gives Held in place of Waiting, and with neither the outcome decides
        // between Trig'd, Auto, Waiting and no word.
        bool held, kept;
        const wchar_t* text;
    };
    // The unit follows the picture's axis: 0.0125 V reads 12.5 mV under +-0.05 V, while 1 V under
    // +-2 V stays in volts. Before any run the bound is 0, which must not pull the text into
    // millivolts.
    const Row rows[] = {
        {"off, live: no status", off, {true, 2.0f, TriggerOutcome::Off}, false, false, L""},
        {"off, held: as always", off, {true, 2.0f, TriggerOutcome::Off}, true, false, L""},
        {"off, kept after Stop: as always", off, {true, 2.0f, TriggerOutcome::Off}, false, true, L""},
        {"triggered", On(0, TriggerEdge::Rising, TriggerMode::Auto, 1.2f), {true, 2.0f, TriggerOutcome::Triggered},
         false, false, L"CH0 \u2191 1.20 V  Trig'd"},
        {"Auto, nothing crossed", On(3, TriggerEdge::Falling, TriggerMode::Auto, -0.5f),
         {true, 2.0f, TriggerOutcome::Untriggered}, false, false, L"CH3 \u2193 -0.50 V  Auto"},
        {"Normal waits", On(1, TriggerEdge::Rising, TriggerMode::Normal, 0.0f), {true, 10.0f, TriggerOutcome::Waiting},
         false, false, L"CH1 \u2191 0.00 V  Waiting"},
        {"in millivolts on a small axis", On(2, TriggerEdge::Rising, TriggerMode::Auto, 0.0125f),
         {true, 0.05f, TriggerOutcome::Triggered}, false, false, L"CH2 \u2191 12.5 mV  Trig'd"},
        {"Single's picture, stopped and held", On(0, TriggerEdge::Rising, TriggerMode::Single, 1.0f),
         {true, 2.0f, TriggerOutcome::Triggered}, true, true, L"CH0 \u2191 1.00 V  Stopped"},
        {"held while waiting", On(0, TriggerEdge::Rising, TriggerMode::Normal, 1.0f),
         {true, 2.0f, TriggerOutcome::Waiting}, true, false, L"CH0 \u2191 1.00 V  Held"},
        {"before any run: the range's unit", On(0, TriggerEdge::Rising, TriggerMode::Normal, 1.0f),
         {false, 0.0f, TriggerOutcome::Off}, false, false, L"CH0 \u2191 1.00 V"},
        {"source not acquired", On(0, TriggerEdge::Rising, TriggerMode::Single, 1.0f, false),
         {true, 2.0f, TriggerOutcome::Off}, false, false, L"CH0 not acquired"},
        {"source not acquired, kept", On(0, TriggerEdge::Rising, TriggerMode::Normal, 1.0f, false),
         {true, 2.0f, TriggerOutcome::Off}, false, true, L"CH0 not acquired  Stopped"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        PlotFrame frame;
        // A channel count of 0 stands for a frame that no run has filled yet.
        frame.plan.channelCount = row.picture.acquisition ? 1 : 0;
        frame.yAxis.value.Set(-row.picture.bound, row.picture.bound);
        frame.triggerOutcome = row.picture.outcome;
        const ReadoutLine line = TriggerStatusText(row.view, frame, row.held, row.kept);
        EXPECT_EQ(std::wstring(row.text), std::wstring(line.text));
    }
}

// The level is the user's volts on the run's range, whatever range it was
// set on, and the clamped value where it lies beyond the full scale.
TEST(TriggerStatus, LevelInVoltsOfTheRunsRangeClampedToItsFullScale) {
    struct Row {
        const char* desc;
        double levelVolts;
        std::uint16_t range;
        const wchar_t* text;
    };
    const Row rows[] = {
        {"+1 V on +-10 V", 1.0, kRangeBipolar10V, L"CH0 \u2191 1.00 V"},
        {"+1 V kept on +-2 V", 1.0, kRangeBipolar2V, L"CH0 \u2191 1.00 V"},
        {"+5 V on +-2 V: clamped", 5.0, kRangeBipolar2V, L"CH0 \u2191 2.00 V"},
        {"-12 V on +-10 V: clamped", -12.0, kRangeBipolar10V, L"CH0 \u2191 -10.00 V"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        TriggerView view = On(0, TriggerEdge::Rising, TriggerMode::Normal, 0.0f);
        // The user's level has to be in the settings before ShownLevelVolts reads and clamps it.
        // The view's fullScaleVolts stays 10 in each row, so the 2.00 V shown for +5 V on +-2 V
        // comes from the volts per count passed here.
        view.settings.levelVolts = row.levelVolts;
        view.levelVolts = ShownLevelVolts(view.settings, VoltsPerCountFor(row.range));
        PlotFrame frame;
        frame.plan.channelCount = 1;
        frame.yAxis.value.Set(-10.0f, 10.0f);
        EXPECT_EQ(std::wstring(row.text), std::wstring(TriggerStatusText(view, frame, false, false).text));
    }
}

// A font of the plot's size at the DPI: 6 pixels a character at 96 DPI.
TableFont FontAt(int dpi) {
    // Each product is made before its division, as integer division drops the remainder: at 144
    // DPI a line is 15 * 144 / 96 = 22 pixels, from 22.5. The function captures dpi by value
    // because it is called after FontAt has returned.
    return TableFont{15 * dpi / 96,
                     [dpi](const wchar_t* text) { return static_cast<std::int32_t>(std::wcslen(text)) * 6 * dpi / 96; }};
}

// Right and bottom lie outside a rectangle, so two that only touch do not overlap: a.right 10 and
// b.left 10 fail 10 < 10. The all-zero rectangle of the case without a table overlaps nothing
// whose left edge is at 0 or beyond.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(TriggerStatus, SitsAtTheTopRightClearOfTheTableAndTheMarksAtEveryDpi) {
    // These 23 characters measure 138 pixels at 96 DPI, 207 at 144 and 276 at 192.
    const wchar_t* widest = L"CH3 \u2193 -10.00 V  Waiting";
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        const PlotLayout layout = PlotLayoutFor(dpi);
        const TableFont font = FontAt(dpi);
        const PixelRect plot = DataAreaOf(613 * dpi / 96, 284 * dpi / 96, layout);
        // The trigger's tick at the top may lie at any column, the level
        // mark at any row of the left edge.
        const PixelRect tick{plot.left, plot.top, plot.right, plot.top + layout.triggerMarkLength};
        const PixelRect levelMark{plot.left, plot.top, plot.left + layout.triggerMarkLength, plot.bottom};
        struct Case {
            const char* desc;
            PixelRect table;
            bool belowTable;
        };
        const std::int32_t tableTop = plot.top + layout.tableInset;
        const std::int32_t tableBottom = tableTop + 5 * font.lineHeight;
        const Case cases[] = {
            {"no table", PixelRect{}, false},
            {"a narrow table", PixelRect{plot.left + layout.tableInset, tableTop, plot.left + 100 * dpi / 96, tableBottom},
             false},
            {"a table as wide as the data area",
             PixelRect{plot.left + layout.tableInset, tableTop, plot.right - layout.tableInset, tableBottom}, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.desc);
            const TriggerStatusLine line = LayOutTriggerStatus(widest, plot, c.table, layout, font);
            const PixelRect& box = line.box;
            // A failure here ends the whole test, not just this case, since the checks below mean
            // little for a box without width.
            ASSERT_LT(box.left, box.right);
            EXPECT_EQ(plot.right - layout.tableInset, box.right) << "at the right";
            // The box is the text's width plus the padding on both sides, so a text cut short or a
            // padding counted once fails here.
            EXPECT_EQ(font.widthOf(widest), box.right - box.left - 2 * layout.tablePadding) << "the whole text";
            EXPECT_GE(box.left, plot.left);
            EXPECT_LE(box.bottom, plot.bottom);
            EXPECT_FALSE(Overlap(box, tick)) << "covers the trigger's tick";
            EXPECT_FALSE(Overlap(box, levelMark)) << "covers the level mark";
            EXPECT_FALSE(Overlap(box, c.table)) << "covers the measurements table";
            // The test for a bottom above 0 tells a real table from the all-zero one, which a box
            // at top 0 or lower would otherwise count as below. Beside the narrow table the status
            // must not move down.
            EXPECT_EQ(c.belowTable, c.table.bottom > 0 && box.top >= c.table.bottom);
            EXPECT_EQ(box.left + layout.tablePadding, line.textLeft);
            EXPECT_EQ(box.top + layout.tablePadding, line.textTop);
        }
        EXPECT_EQ(0, LayOutTriggerStatus(L"", plot, PixelRect{}, layout, font).box.right) << "no text, no box";
    }
}

}  // namespace
