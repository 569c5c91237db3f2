// The plot menu's commands, and what its trigger items do to the trigger's
// settings and which of them carry the radio dot: plain functions, so that
// the rules are checked without a window.
#pragma once

#include <cstdint>
#include <optional>

#include "acquisition/sample_block.h"
#include "cursors/cursors.h"
#include "trigger/trigger_settings.h"

// The menu's commands. TrackPopupMenu returns them; they never arrive as
// WM_COMMAND, so they cannot meet the dialog's own identifiers.
enum class PlotCommand : unsigned {
    None = 0,  // the menu was dismissed
    TriggerOff = 200,
    TriggerCh0 = 201,  // one a channel, to TriggerCh0 + kMaxChannels - 1
    RisingEdge = 210,
    FallingEdge = 211,
    AutoMode = 220,
    NormalMode = 221,
    SingleMode = 222,
    SetLevelHere = 230,
    LevelZero = 231,
    TypeLevel = 232,  // "Level...": the level dialog, which writes the settings itself
    ForceTrigger = 233,  // "Force trigger": the next half buffer shows once, crossing or not
    Position10 = 235,
    Position50 = 236,
    Position90 = 237,
    Hold = 240,
    // Further items take commands from 300 on.
    CopyPicture = 300,
    CopyData = 301,
    Measurements = 310,
    ZoomOut = 320,  // the whole picture again
    // The Scale submenu (ui/scale_commands.h).
    ScaleAuto = 400,
    ScaleSpan0 = 401,  // one a fixed span, to ScaleSpan0 + kFixedSpanCount - 1
    HoldScale = 420,
    // The Cursors submenu, and the measurements between them.
    CursorsOff = 500,
    CursorsTime = 501,
    CursorsTimeAndVoltage = 502,
    MeasureBetweenCursors = 510,
    // The View submenu (ui/spectrum_commands.h).
    ViewTime = 600,
    ViewSpectrum = 601,
    ViewTimeAndSpectrum = 602,
    LogFrequency = 610,
    Window0 = 620,     // one a window, in SpectrumWindow's order
    Averaging0 = 630,  // one an averaging, in kSpectrumAveragingChoices' order
    PeakHold = 640,
};

static_assert(static_cast<unsigned>(PlotCommand::TriggerCh0) + kMaxChannels <=
                  static_cast<unsigned>(PlotCommand::RisingEdge),
              "every channel's source item lies before the edges");

// The source item of channel 0 to kMaxChannels - 1.
PlotCommand SourceCommand(int channel);

// Commands numbered in a run from `first`, one an item: the n-th of the
// run, and which of the run's `count` a command is (nothing when it is none
// of them).
PlotCommand NthCommand(PlotCommand first, int n);
std::optional<int> PlaceInRun(PlotCommand command, PlotCommand first, int count);

// The Cursors item of a mode, which carries the radio dot; the mode of an
// item, nothing for every other command.
PlotCommand CursorModeCommand(CursorMode mode);
std::optional<CursorMode> CursorModeOf(PlotCommand command);

// The trigger items that carry the radio dot, one in each group; a source
// that is not among the channels to choose from (bit n: channel n) is
// greyed and carries none, and neither does any other source item (None);
// a position dragged between the menu's positions checks none of them.
struct TriggerChecks {
    PlotCommand source;
    PlotCommand edge;
    PlotCommand mode;
    PlotCommand position = PlotCommand::None;
};
TriggerChecks CheckedTriggerItems(const TriggerSettings& settings, std::uint32_t channels);

// The settings after a trigger item was chosen; nothing for every other
// command, so that only a trigger item writes them (which re-arms Single).
// levelHere is the level in volts at the point where the menu opened, read
// with the value axis shown then; nothing when it opened off the data area
// or the plot showed no axes: "Set level here" then changes nothing.
std::optional<TriggerSettings> TriggerSettingsAfter(PlotCommand command, TriggerSettings settings,
                                                    std::optional<double> levelHere);
