// The View submenu's items: what each makes of the spectrum's settings and
// which of them carry a mark. Plain functions, so that the rules are
// checked without a window.
#pragma once

#include <optional>

#include "plot/spectrum_view.h"
#include "ui/plot_commands.h"

static_assert(static_cast<unsigned>(PlotCommand::Window0) + kSpectrumWindowCount <=
                  static_cast<unsigned>(PlotCommand::Averaging0),
              "every window's item lies before the averaging's");
static_assert(static_cast<unsigned>(PlotCommand::Averaging0) + kAveragingChoices <=
                  static_cast<unsigned>(PlotCommand::PeakHold),
              "every averaging's item lies before Peak hold");

PlotCommand ViewCommand(PlotView view);
PlotCommand WindowCommand(SpectrumWindow window);
// The item of an averaging count; None for a count the menu does not offer.
PlotCommand AveragingCommand(std::int32_t pictures);

// The settings after a View item was chosen; nothing for every other command.
std::optional<SpectrumSettings> SpectrumSettingsAfter(PlotCommand command, SpectrumSettings settings);

