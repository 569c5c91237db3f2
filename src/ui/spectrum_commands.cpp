/*
 * Maps spectrum settings to their menu items and applies a chosen item to a copy of the settings.
 * A command is tried against the view, window and averaging runs in turn, then against the two
 * toggles, and changes a single field.
 */
#include "ui/spectrum_commands.h"

namespace {

// Indexed by PlotView's value, so the order here must follow that enumeration.
constexpr PlotCommand kViewCommands[] = {PlotCommand::ViewTime, PlotCommand::ViewSpectrum,
                                         PlotCommand::ViewTimeAndSpectrum};

}  // namespace

PlotCommand ViewCommand(PlotView view) { return kViewCommands[static_cast<int>(view)]; }

PlotCommand WindowCommand(SpectrumWindow window) {
    return NthCommand(PlotCommand::Window0, static_cast<int>(window));
}

PlotCommand AveragingCommand(std::int32_t pictures) {
    // The menu position is the index in the table of choices, which SpectrumSettingsAfter reads
    // the other way round.
    for (int i = 0; i < kAveragingChoices; ++i) {
        if (kSpectrumAveragingChoices[i] == pictures) return NthCommand(PlotCommand::Averaging0, i);
    }
    return PlotCommand::None;
}

std::optional<SpectrumSettings> SpectrumSettingsAfter(PlotCommand command, SpectrumSettings settings) {
    // The place in the run becomes the enumerator directly, so the three view items must stay
    // consecutive and in PlotView's order.
    if (const std::optional<int> view = PlaceInRun(command, PlotCommand::ViewTime, 3)) {
        settings.view = static_cast<PlotView>(*view);
        return settings;
    }
    if (const std::optional<int> window = PlaceInRun(command, PlotCommand::Window0, kSpectrumWindowCount)) {
        settings.window = static_cast<SpectrumWindow>(*window);
        return settings;
    }
    if (const std::optional<int> averaging = PlaceInRun(command, PlotCommand::Averaging0, kAveragingChoices)) {
        settings.averaging = kSpectrumAveragingChoices[*averaging];
        return settings;
    }
    switch (command) {
        case PlotCommand::LogFrequency: settings.logFrequency = !settings.logFrequency; break;
        case PlotCommand::PeakHold: settings.peakHold = !settings.peakHold; break;
        default: return std::nullopt;
    }
    return settings;
}
