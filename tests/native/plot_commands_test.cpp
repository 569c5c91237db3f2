// The plot menu's trigger items: the settings each command leaves, and the
// radio items that the menu then checks, one in each group. Choosing Off
// once stored a channel number of the menu's own, which turned the trigger
// on and left no source checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "acquisition/sample_block.h"
#include "trigger/trigger_settings.h"
#include "ui/plot_commands.h"

namespace {

unsigned Number(PlotCommand command) { return static_cast<unsigned>(command); }

void ExpectSettings(const TriggerSettings& actual, const TriggerSettings& expected) {
    EXPECT_EQ(actual.source, expected.source);
    EXPECT_EQ(actual.edge, expected.edge);
    EXPECT_EQ(actual.mode, expected.mode);
    EXPECT_EQ(actual.levelVolts, expected.levelVolts);
    EXPECT_EQ(actual.positionPercent, expected.positionPercent);
}

// The menu checks one item of each group by its range of commands: a
// command outside the range checks none.
void ExpectOneCheckedInEachGroup(const TriggerChecks& checks) {
    EXPECT_GE(Number(checks.source), Number(PlotCommand::TriggerOff));
    EXPECT_LE(Number(checks.source), Number(SourceCommand(kMaxChannels - 1)));
    EXPECT_TRUE(checks.edge == PlotCommand::RisingEdge || checks.edge == PlotCommand::FallingEdge);
    EXPECT_GE(Number(checks.mode), Number(PlotCommand::AutoMode));
    EXPECT_LE(Number(checks.mode), Number(PlotCommand::SingleMode));
}

constexpr TriggerSettings kOnCh2{2, TriggerEdge::Falling, TriggerMode::Normal, 1.25};
constexpr std::uint32_t kEveryChannel = 0b1111;

TEST(PlotCommands, EveryCommandLeavesItsSettingsAndTheMenuChecksThem) {
    struct Row {
        const char* desc;
        PlotCommand command;
        std::optional<double> levelHere;
        std::optional<TriggerSettings> after;  // nothing: the settings are not written
        TriggerChecks checks;                 // of the settings after, when written
    } rows[] = {
        {"Off", PlotCommand::TriggerOff, 0,
         TriggerSettings{kTriggerOff, TriggerEdge::Falling, TriggerMode::Normal, 1.25},
         {PlotCommand::TriggerOff, PlotCommand::FallingEdge, PlotCommand::NormalMode}},
        {"CH0", PlotCommand::TriggerCh0, 0, TriggerSettings{0, TriggerEdge::Falling, TriggerMode::Normal, 1.25},
         {PlotCommand::TriggerCh0, PlotCommand::FallingEdge, PlotCommand::NormalMode}},
        {"rising edge", PlotCommand::RisingEdge, 0, TriggerSettings{2, TriggerEdge::Rising, TriggerMode::Normal, 1.25},
         {SourceCommand(2), PlotCommand::RisingEdge, PlotCommand::NormalMode}},
        // Choosing the checked item writes the settings again, as any
        // trigger item does.
        {"falling edge, as it was", PlotCommand::FallingEdge, 0, kOnCh2,
         {SourceCommand(2), PlotCommand::FallingEdge, PlotCommand::NormalMode}},
        {"auto", PlotCommand::AutoMode, 0, TriggerSettings{2, TriggerEdge::Falling, TriggerMode::Auto, 1.25},
         {SourceCommand(2), PlotCommand::FallingEdge, PlotCommand::AutoMode}},
        {"single", PlotCommand::SingleMode, 0, TriggerSettings{2, TriggerEdge::Falling, TriggerMode::Single, 1.25},
         {SourceCommand(2), PlotCommand::FallingEdge, PlotCommand::SingleMode}},
        {"set level here", PlotCommand::SetLevelHere, -0.5,
         TriggerSettings{2, TriggerEdge::Falling, TriggerMode::Normal, -0.5},
         {SourceCommand(2), PlotCommand::FallingEdge, PlotCommand::NormalMode}},
        {"set level here without axes", PlotCommand::SetLevelHere, std::nullopt, std::nullopt, {}},
        {"level 0 V", PlotCommand::LevelZero, -0.5, TriggerSettings{2, TriggerEdge::Falling, TriggerMode::Normal, 0},
         {SourceCommand(2), PlotCommand::FallingEdge, PlotCommand::NormalMode}},
        {"Level...: the dialog writes the settings", PlotCommand::TypeLevel, 0, std::nullopt, {}},
        {"hold", PlotCommand::Hold, 0, std::nullopt, {}},
        {"measurements", PlotCommand::Measurements, 0, std::nullopt, {}},
        {"copy picture", PlotCommand::CopyPicture, 0, std::nullopt, {}},
        {"copy data", PlotCommand::CopyData, 0, std::nullopt, {}},
        {"force trigger", PlotCommand::ForceTrigger, 0, std::nullopt, {}},
        {"dismissed", PlotCommand::None, 0, std::nullopt, {}},
        {"one past the last source", SourceCommand(kMaxChannels), 0, std::nullopt, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const std::optional<TriggerSettings> after = TriggerSettingsAfter(row.command, kOnCh2, row.levelHere);
        ASSERT_EQ(after.has_value(), row.after.has_value());
        if (!after) continue;
        ExpectSettings(*after, *row.after);
        const TriggerChecks checks = CheckedTriggerItems(*after, kEveryChannel);
        EXPECT_EQ(checks.source, row.checks.source);
        EXPECT_EQ(checks.edge, row.checks.edge);
        EXPECT_EQ(checks.mode, row.checks.mode);
        EXPECT_EQ(checks.position, PlotCommand::Position10);
        ExpectOneCheckedInEachGroup(checks);
    }
}

// Each menu position checks its item; one dragged between them checks none.
TEST(PlotCommands, PositionItemsSetThePositionAndCarryTheDot) {
    const struct {
        PlotCommand command;
        std::int32_t percent;
    } rows[] = {{PlotCommand::Position10, 10}, {PlotCommand::Position50, 50}, {PlotCommand::Position90, 90}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.percent);
        const std::optional<TriggerSettings> after = TriggerSettingsAfter(row.command, kOnCh2, std::nullopt);
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->positionPercent, row.percent);
        EXPECT_EQ(after->levelVolts, kOnCh2.levelVolts);
        EXPECT_EQ(CheckedTriggerItems(*after, kEveryChannel).position, row.command);
    }
    TriggerSettings dragged = kOnCh2;
    dragged.positionPercent = 37;
    EXPECT_EQ(CheckedTriggerItems(dragged, kEveryChannel).position, PlotCommand::None);
}

TEST(PlotCommands, OffAfterEachSourceTurnsTheTriggerOffAndChecksOff) {
    for (int channel = 0; channel < kMaxChannels; ++channel) {
        SCOPED_TRACE(channel);
        const std::optional<TriggerSettings> on = TriggerSettingsAfter(SourceCommand(channel), TriggerSettings{}, 0);
        ASSERT_TRUE(on.has_value());
        EXPECT_EQ(on->source, channel);
        EXPECT_TRUE(on->IsOn());
        EXPECT_EQ(CheckedTriggerItems(*on, kEveryChannel).source, SourceCommand(channel));
        ExpectOneCheckedInEachGroup(CheckedTriggerItems(*on, kEveryChannel));

        const std::optional<TriggerSettings> off = TriggerSettingsAfter(PlotCommand::TriggerOff, *on, 0);
        ASSERT_TRUE(off.has_value());
        EXPECT_EQ(off->source, kTriggerOff);
        EXPECT_FALSE(off->IsOn());
        EXPECT_EQ(CheckedTriggerItems(*off, kEveryChannel).source, PlotCommand::TriggerOff);
        ExpectOneCheckedInEachGroup(CheckedTriggerItems(*off, kEveryChannel));
    }
}

// A source that the run does not acquire is greyed in the menu and carries
// no dot, while its settings stay for the next run that acquires it.
TEST(PlotCommands, ATriggerSourceNotAcquiredCarriesNoDot) {
    const TriggerSettings onCh0{0, TriggerEdge::Falling, TriggerMode::Single, 0};
    struct Row {
        const char* desc;
        std::uint32_t channels;
        PlotCommand source;
    };
    const Row rows[] = {
        {"CH0 acquired", 0b0001, SourceCommand(0)},
        {"CH1 to CH3 only", 0b1110, PlotCommand::None},
        {"none", 0, PlotCommand::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const TriggerChecks checks = CheckedTriggerItems(onCh0, row.channels);
        EXPECT_EQ(checks.source, row.source);
        EXPECT_EQ(checks.edge, PlotCommand::FallingEdge);
        EXPECT_EQ(checks.mode, PlotCommand::SingleMode);
        EXPECT_EQ(checks.position, PlotCommand::Position10);
    }
    EXPECT_EQ(CheckedTriggerItems(TriggerSettings{}, 0).source, PlotCommand::TriggerOff) << "Off needs no channel";
}

// The Cursors items: each mode's item carries the dot and chooses that
// mode; no other command is a mode's.
TEST(PlotCommands, CursorItemsChooseTheirModes) {
    for (CursorMode mode : {CursorMode::Off, CursorMode::Time, CursorMode::TimeAndVoltage}) {
        EXPECT_EQ(mode, CursorModeOf(CursorModeCommand(mode)));
    }
    for (PlotCommand other : {PlotCommand::MeasureBetweenCursors, PlotCommand::HoldScale, PlotCommand::None}) {
        EXPECT_FALSE(CursorModeOf(other).has_value());
    }
}

}  // namespace
