// The level as the user sets it: typed in the axis's notation, dragged on
// the plot's marks, nudged by the keys; the rules apart from the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <optional>
#include <string>

#include "acquisition/plan.h"
#include "device/device_library.h"
#include "ui/level_text.h"
#include "ui/plot_input_rules.h"

namespace {

TEST(LevelText, ParsesVoltsInTheAxisNotation) {
    const struct {
        const wchar_t* text;
        wchar_t decimal;
        std::optional<double> volts;
    } rows[] = {
        {L"1.25", L'.', 1.25},
        {L"-350m", L'.', -0.35},
        {L"1,25", L',', 1.25},
        {L"1.25", L',', 1.25},  // a point is always a decimal point
        {L"-2,5m", L',', -0.0025},
        {L"  +0.5 V ", L'.', 0.5},
        {L"750 mV", L'.', 0.75},
        {L"250u", L'.', 0.00025},
        {L"250\u00B5", L'.', 0.00025},
        {L".5", L'.', 0.5},
        {L"3.", L'.', 3.0},
        {L"-0", L'.', 0.0},
        {L"12", L'.', 12.0},  // beyond the range: the dialog clamps it
        {L"", L'.', std::nullopt},
        {L"abc", L'.', std::nullopt},
        {L"m", L'.', std::nullopt},
        {L"-", L'.', std::nullopt},
        {L"1.2.3", L'.', std::nullopt},
        {L"1,25", L'.', std::nullopt},  // a comma is no decimal separator here
        {L"1e3", L'.', std::nullopt},
        {L"1 2", L'.', std::nullopt},
        {L"1mm", L'.', std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::string(row.text, row.text + std::wcslen(row.text)));
        const std::optional<double> volts = ParseVolts(row.text, row.decimal);
        ASSERT_EQ(row.volts.has_value(), volts.has_value());
        if (volts) {
            EXPECT_DOUBLE_EQ(*row.volts, *volts);
        }
    }
    EXPECT_FALSE(std::signbit(*ParseVolts(L"-0", L'.'))) << "no -0";
}

TEST(LevelText, WritesVoltsAsTheAxisDoes) {
    const struct {
        double volts;
        wchar_t decimal;
        const wchar_t* text;
    } rows[] = {
        {1.25, L'.', L"1.25"},   {-0.35, L'.', L"-0.35"}, {1.25, L',', L"1,25"}, {2.0, L'.', L"2"},
        {0.0, L'.', L"0"},       {-0.035, L'.', L"-35m"}, {0.0025, L',', L"2,5m"}, {1.2345678, L'.', L"1.235"},
        {-1e-9, L'.', L"0"},     {10.0, L'.', L"10"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(std::wstring(row.text), VoltsText(row.volts, row.decimal)) << row.volts;
        // What is written reads back as the value shown.
        EXPECT_NEAR(row.volts, *ParseVolts(VoltsText(row.volts, row.decimal), row.decimal), 5e-4);
    }
}

// A data area of 1,000 x 201 pixels from (40, 10), its value axis +-2 V
// bottom to top, its time axis 1,000 columns.
struct Plot {
    PixelRect area{40, 10, 1040, 211};
    Axis yAxis{{-2.0f, 2.0f}, {210.0f, 10.0f}, LinearMap{1.0f, 0.0f}};
    Axis xAxis{{0.0f, 999.0f}, {40.0f, 1039.0f}, LinearMap{1.0f, 0.0f}};

    Plot() {
        yAxis.UpdateMap();
        xAxis.UpdateMap();
    }
};

TEST(TriggerMarkInput, APressNearAMarkGrabsIt) {
    const Plot plot;
    const MarkSpots spots{plot.area, 60, 140, 8, 2};
    const struct {
        const char* desc;
        int x, y;
        MarkGrab grab;
    } rows[] = {
        {"on the level mark", 44, 60, MarkGrab::Level},
        {"a few pixels beside it", 50, 64, MarkGrab::Level},
        {"just left of the data area", 38, 57, MarkGrab::Level},
        {"too far below it", 44, 66, MarkGrab::None},
        {"too far right of it", 52, 60, MarkGrab::None},
        {"on the position tick", 140, 12, MarkGrab::Position},
        {"beside the tick", 137, 20, MarkGrab::Position},
        {"below the tick", 140, 22, MarkGrab::None},
        {"beside the tick, too far", 145, 12, MarkGrab::None},
        {"in the data area", 500, 100, MarkGrab::None},
    };
    for (const auto& row : rows) EXPECT_EQ(row.grab, MarkAt(spots, row.x, row.y)) << row.desc;
    // Where the two meet, at a level near the top, the level mark wins.
    EXPECT_EQ(MarkGrab::Level, MarkAt(MarkSpots{plot.area, 12, 44, 8, 2}, 44, 12));
}

TEST(TriggerMarkInput, DraggedMarksFollowTheAxesShown) {
    const Plot plot;
    EXPECT_NEAR(2.0, LevelAtRow(plot.yAxis, plot.area, 10), 1e-6);
    EXPECT_NEAR(0.0, LevelAtRow(plot.yAxis, plot.area, 110), 1e-6);
    EXPECT_NEAR(1.0, LevelAtRow(plot.yAxis, plot.area, 60), 1e-6);
    EXPECT_NEAR(-2.0, LevelAtRow(plot.yAxis, plot.area, 500), 1e-6) << "dragged below: the bottom edge";
    EXPECT_NEAR(2.0, LevelAtRow(plot.yAxis, plot.area, -30), 1e-6) << "dragged above: the top edge";

    EXPECT_EQ(50, PositionAtX(plot.xAxis, plot.area, 540, 1000));
    EXPECT_EQ(90, PositionAtX(plot.xAxis, plot.area, 940, 1000));
    EXPECT_EQ(0, PositionAtX(plot.xAxis, plot.area, 0, 1000));
    EXPECT_EQ(100, PositionAtX(plot.xAxis, plot.area, 2000, 1000));
}

// On a +-2 V axis the step is 1 V: Up and Down move by 0.1 V, the pages by
// 1 V, to the next multiple; within the range.
TEST(LevelNudge, StepsOfTheValueAxis) {
    const float twoVolts = VoltsPerCountFor(kRangeBipolar2V);
    const float tenVolts = VoltsPerCountFor(kRangeBipolar10V);
    const struct {
        const char* desc;
        double level;
        float bound;
        LevelKey key;
        float voltsPerCount;
        double after;
    } rows[] = {
        {"up a tenth", 1.0, 2.0f, LevelKey::Up, tenVolts, 1.1},
        {"down a tenth", 1.0, 2.0f, LevelKey::Down, tenVolts, 0.9},
        {"page up", 1.0, 2.0f, LevelKey::PageUp, tenVolts, 2.0},
        {"page down through 0", 0.5, 2.0f, LevelKey::PageDown, tenVolts, 0.0},
        {"off the grid: up to the next multiple", 1.03, 2.0f, LevelKey::Up, tenVolts, 1.1},
        {"off the grid: down to the next multiple", 1.03, 2.0f, LevelKey::Down, tenVolts, 1.0},
        {"a hair below a multiple counts as on it", 0.9999999, 2.0f, LevelKey::Up, tenVolts, 1.1},
        {"a small axis: 25 mV a page", 0.0, 0.05f, LevelKey::PageUp, tenVolts, 0.025},
        {"a small axis: 2.5 mV a key", -0.01, 0.05f, LevelKey::Down, tenVolts, -0.0125},
        {"at the top of the range", 2.0, 2.0f, LevelKey::PageUp, twoVolts, 2.0},
        {"a clamped level steps from the range's edge", 5.0, 2.0f, LevelKey::Down, twoVolts, 1.9},
        {"no axis yet: the level stays", 0.3, 0.0f, LevelKey::Up, tenVolts, 0.3},
    };
    for (const auto& row : rows) {
        EXPECT_NEAR(row.after, NudgedLevel(row.level, row.bound, row.key, row.voltsPerCount), 1e-9) << row.desc;
    }
}

}  // namespace
