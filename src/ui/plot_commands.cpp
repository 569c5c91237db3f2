/*
 * Maps the plot menu's items to settings and back: from the current settings it finds the items
 * that carry the radio dot, and from a chosen item it works out the settings that follow. Both
 * ways rest on the numbering of PlotCommand, where an item's offset in its run is the channel or
 * the cursor mode, and on two arrays matched by index for the positions. No state is kept here;
 * the caller gets the result back.
 */
#include "ui/plot_commands.h"

#include <iterator>

#include "plot/trigger_status.h"
#include "trigger/trigger_position.h"

namespace {

unsigned Number(PlotCommand command) { return static_cast<unsigned>(command); }

// The channel of a source item, or nothing for any other command.
std::optional<int> SourceChannel(PlotCommand command) {
    return PlaceInRun(command, PlotCommand::TriggerCh0, kMaxChannels);
}

// Paired by index with kTriggerPercents and read in both directions below. The assertion catches a
// difference in length but not in order, so a position added or moved in one array must go to the
// same place in the other.
constexpr PlotCommand kPositionCommands[] = {PlotCommand::Position10, PlotCommand::Position50,
                                             PlotCommand::Position90};
static_assert(std::size(kPositionCommands) == std::size(kTriggerPercents), "one item a menu position");

PlotCommand PositionCommand(std::int32_t percent) {
    for (std::size_t i = 0; i < std::size(kTriggerPercents); ++i) {
        if (kTriggerPercents[i] == percent) return kPositionCommands[i];
    }
    return PlotCommand::None;
}

std::optional<std::int32_t> PositionPercent(PlotCommand command) {
    for (std::size_t i = 0; i < std::size(kPositionCommands); ++i) {
        if (kPositionCommands[i] == command) return kTriggerPercents[i];
    }
    return std::nullopt;
}

PlotCommand ModeCommand(TriggerMode mode) {
    switch (mode) {
        case TriggerMode::Normal: return PlotCommand::NormalMode;
        case TriggerMode::Single: return PlotCommand::SingleMode;
        case TriggerMode::Auto: break;
    }
    return PlotCommand::AutoMode;
}

}  // namespace

PlotCommand NthCommand(PlotCommand first, int n) {
    return static_cast<PlotCommand>(Number(first) + static_cast<unsigned>(n));
}

// With first 500 and count 3, command 502 gives 2 and 503 gives nothing. The test against first
// comes before the subtraction, which is unsigned and would otherwise wrap to a huge number.
std::optional<int> PlaceInRun(PlotCommand command, PlotCommand first, int count) {
    if (Number(command) < Number(first) || Number(command) >= Number(first) + static_cast<unsigned>(count))
        return std::nullopt;
    return static_cast<int>(Number(command) - Number(first));
}

PlotCommand SourceCommand(int channel) {
    return NthCommand(PlotCommand::TriggerCh0, channel);
}

// The mode's number is the item's offset, so CursorMode's values must run from 0 in the order of
// the items from CursorsOff on.
PlotCommand CursorModeCommand(CursorMode mode) {
    return NthCommand(PlotCommand::CursorsOff, static_cast<int>(mode));
}

std::optional<CursorMode> CursorModeOf(PlotCommand command) {
    const std::optional<int> place = PlaceInRun(command, PlotCommand::CursorsOff, 3);
    if (!place) return std::nullopt;
    return static_cast<CursorMode>(*place);
}

TriggerChecks CheckedTriggerItems(const TriggerSettings& settings, std::uint32_t channels) {
    PlotCommand source = PlotCommand::TriggerOff;
    if (settings.IsOn()) {
        source = TriggerSourceAcquired(settings.source, channels) ? SourceCommand(settings.source) : PlotCommand::None;
    }
    return TriggerChecks{
        source,
        settings.edge == TriggerEdge::Rising ? PlotCommand::RisingEdge : PlotCommand::FallingEdge,
        ModeCommand(settings.mode),
        PositionCommand(settings.positionPercent),
    };
}

// The settings come by value: a branch changes one field of the copy and the others pass through
// as they were.
std::optional<TriggerSettings> TriggerSettingsAfter(PlotCommand command, TriggerSettings settings,
                                                    std::optional<double> levelHere) {
    if (const std::optional<int> channel = SourceChannel(command)) {
        settings.source = *channel;
        return settings;
    }
    if (const std::optional<std::int32_t> percent = PositionPercent(command)) {
        settings.positionPercent = *percent;
        return settings;
    }
    switch (command) {
        case PlotCommand::TriggerOff: settings.source = kTriggerOff; break;
        case PlotCommand::RisingEdge: settings.edge = TriggerEdge::Rising; break;
        case PlotCommand::FallingEdge: settings.edge = TriggerEdge::Falling; break;
        case PlotCommand::AutoMode: settings.mode = TriggerMode::Auto; break;
        case PlotCommand::NormalMode: settings.mode = TriggerMode::Normal; break;
        case PlotCommand::SingleMode: settings.mode = TriggerMode::Single; break;
        case PlotCommand::SetLevelHere:
            if (!levelHere) return std::nullopt;
            settings.levelVolts = *levelHere;
            break;
        case PlotCommand::LevelZero: settings.levelVolts = 0.0; break;
        // Also reached by TypeLevel and ForceTrigger, whose numbers lie between those of items
        // handled here.
        default: return std::nullopt;
    }
    return settings;
}
