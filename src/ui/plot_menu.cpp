#include "ui/plot_menu.h"

#include <windowsx.h>

#include <cstdint>
#include <optional>

#include "acquisition/acquisition_control.h"
#include "acquisition/app_state.h"
#include "acquisition/sample_block.h"
#include "scaling/input_ranges.h"
#include "scaling/value_scale.h"
#include "trigger/trigger_level.h"
#include "trigger/trigger_settings.h"
#include "plot/paint_plot_win.h"
#include "ui/plot_clipboard.h"
#include "ui/level_dialog.h"
#include "ui/plot_commands.h"
#include "ui/plot_input.h"
#include "ui/plot_input_cursors.h"
#include "ui/readout_tips.h"
#include "ui/scale_commands.h"
#include "ui/spectrum_commands.h"

namespace {

constexpr const wchar_t* kSourceItems[kMaxChannels] = {L"CH&0", L"CH&1", L"CH&2", L"CH&3"};

UINT EnabledIf(bool enabled) { return enabled ? MF_ENABLED : MF_GRAYED; }

// A source can be any channel of the running or the last acquisition;
// before the first, any channel that Start would acquire.
std::uint32_t ChannelsToChooseFrom() {
    return appState.acquiredChannels != 0 ? appState.acquiredChannels : appState.channelMask;
}

// The level in volts that the shown picture's value axis gives a point of
// the plot control, read as the menu opens, so that a rescale while it is
// open moves nothing; nothing off the time picture's area, or while it
// shows no axes.
std::optional<double> LevelHere(const PlotPaint& paint, POINT inPlot) {
    const TimePicture picture = ShownTimePicture(paint, appState.plotRect);
    const PixelRect& area = picture.area;
    if (paint.frame.plan.channelCount == 0 || !picture.shown || !Contains(area, inPlot.x, inPlot.y))
        return std::nullopt;
    return LevelAtRow(picture.yAxis, area, inPlot.y);
}

// AppendMenuW with a command of the menu.
void AppendItem(HMENU menu, UINT flags, PlotCommand command, const wchar_t* text) {
    AppendMenuW(menu, flags, static_cast<UINT_PTR>(command), text);
}

void CheckRadioItem(HMENU menu, PlotCommand first, PlotCommand last, PlotCommand checked) {
    CheckMenuRadioItem(menu, static_cast<UINT>(first), static_cast<UINT>(last), static_cast<UINT>(checked),
                       MF_BYCOMMAND);
}

// Forcing gives a picture only to Normal and Single while a run goes on.
bool CanForce(const TriggerSettings& settings) {
    return settings.IsOn() && settings.mode != TriggerMode::Auto && appState.block.channelCount > 0 &&
           TriggerSourceAcquired(settings.source, ChannelsToChooseFrom());
}

HMENU MakePositionMenu() {
    HMENU menu = CreatePopupMenu();
    AppendItem(menu, MF_STRING, PlotCommand::Position10, L"&10 %");
    AppendItem(menu, MF_STRING, PlotCommand::Position50, L"&50 %");
    AppendItem(menu, MF_STRING, PlotCommand::Position90, L"&90 %");
    return menu;
}

HMENU MakeTriggerMenu(const TriggerSettings& settings, std::optional<double> levelHere) {
    HMENU menu = CreatePopupMenu();
    AppendItem(menu, MF_STRING, PlotCommand::TriggerOff, L"&Off");
    const std::uint32_t channels = ChannelsToChooseFrom();
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        AppendItem(menu, MF_STRING | EnabledIf(channels & (1u << ch)), SourceCommand(ch), kSourceItems[ch]);
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING, PlotCommand::RisingEdge, L"&Rising edge");
    AppendItem(menu, MF_STRING, PlotCommand::FallingEdge, L"Falling &edge");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING, PlotCommand::AutoMode, L"&Auto");
    AppendItem(menu, MF_STRING, PlotCommand::NormalMode, L"&Normal");
    AppendItem(menu, MF_STRING, PlotCommand::SingleMode, L"&Single");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING | EnabledIf(levelHere.has_value()), PlotCommand::SetLevelHere, L"Set level &here");
    AppendItem(menu, MF_STRING, PlotCommand::LevelZero, L"&Level 0 V");
    AppendItem(menu, MF_STRING, PlotCommand::TypeLevel, L"Le&vel\u2026");
    // Its submenu goes with it.
    const HMENU position = MakePositionMenu();
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(position), L"&Position");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING | EnabledIf(CanForce(settings)), PlotCommand::ForceTrigger, L"&Force trigger");

    const TriggerChecks checks = CheckedTriggerItems(settings, channels);
    if (checks.source != PlotCommand::None)
        CheckRadioItem(menu, PlotCommand::TriggerOff, SourceCommand(kMaxChannels - 1), checks.source);
    CheckRadioItem(menu, PlotCommand::RisingEdge, PlotCommand::FallingEdge, checks.edge);
    CheckRadioItem(menu, PlotCommand::AutoMode, PlotCommand::SingleMode, checks.mode);
    if (checks.position != PlotCommand::None) {
        CheckRadioItem(position, PlotCommand::Position10, PlotCommand::Position90, checks.position);
    }
    return menu;
}

// The running acquisition's range, or, between runs, the one that Start
// would take.
float RunVoltsPerCount() {
    return appState.block.channelCount > 0 ? appState.block.voltsPerCount[0] : VoltsPerCountFor(appState.rangeCode);
}

// The fixed spans go up to that range's full scale.
int SpansOffered() { return FixedSpansWithin(FullScaleOfVoltsPerCount(RunVoltsPerCount())); }

HMENU MakeScaleMenu(const ValueScale& scale, const PlotFrame& shown) {
    HMENU menu = CreatePopupMenu();
    AppendItem(menu, MF_STRING, PlotCommand::ScaleAuto, L"&Auto");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const int offered = SpansOffered();
    for (int span = 0; span < offered; ++span) AppendItem(menu, MF_STRING, SpanCommand(span), kFixedSpans[span].name);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const ScaleChecks checks = CheckedScaleItems(scale, offered);
    AppendItem(menu, MF_STRING | EnabledIf(shown.yAxis.value.hi > 0.0f) | (checks.held ? MF_CHECKED : MF_UNCHECKED),
               PlotCommand::HoldScale, L"&Hold scale");
    if (checks.radio != PlotCommand::None) {
        CheckRadioItem(menu, PlotCommand::ScaleAuto, SpanCommand(offered - 1), checks.radio);
    }
    return menu;
}

HMENU MakeCursorsMenu(const Cursors& cursors) {
    HMENU menu = CreatePopupMenu();
    AppendItem(menu, MF_STRING, PlotCommand::CursorsOff, L"&Off");
    AppendItem(menu, MF_STRING, PlotCommand::CursorsTime, L"&Time");
    AppendItem(menu, MF_STRING, PlotCommand::CursorsTimeAndVoltage, L"Time and &voltage");
    CheckRadioItem(menu, PlotCommand::CursorsOff, PlotCommand::CursorsTimeAndVoltage, CursorModeCommand(cursors.mode));
    return menu;
}

// Copy data copies the spectrum's bins while the spectrum is shown alone;
// with the time picture beside it, the picture's samples, as in Time.
bool CopiesSpectrum(const PlotPaint& paint) { return paint.spectrum.settings.view == PlotView::Spectrum; }

UINT CheckedIf(bool checked) { return checked ? MF_CHECKED : MF_UNCHECKED; }

HMENU MakeViewMenu(const SpectrumSettings& settings) {
    HMENU menu = CreatePopupMenu();
    AppendItem(menu, MF_STRING, PlotCommand::ViewTime, L"&Time");
    AppendItem(menu, MF_STRING, PlotCommand::ViewSpectrum, L"&Spectrum");
    AppendItem(menu, MF_STRING, PlotCommand::ViewTimeAndSpectrum, L"Time &and spectrum");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING | CheckedIf(settings.logFrequency), PlotCommand::LogFrequency, L"&Log frequency");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    static const wchar_t* const windows[kSpectrumWindowCount] = {L"&Hann window", L"&Flat top window",
                                                                 L"&Rectangular window", L"&Blackman-Harris window"};
    for (int w = 0; w < kSpectrumWindowCount; ++w)
        AppendItem(menu, MF_STRING, NthCommand(PlotCommand::Window0, w), windows[w]);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    static const wchar_t* const averaging[kAveragingChoices] = {L"Averaging &off", L"Average over &4",
                                                                L"Average over &16", L"Average over &64"};
    for (int a = 0; a < kAveragingChoices; ++a)
        AppendItem(menu, MF_STRING, NthCommand(PlotCommand::Averaging0, a), averaging[a]);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING | CheckedIf(settings.peakHold), PlotCommand::PeakHold, L"&Peak hold");

    CheckRadioItem(menu, PlotCommand::ViewTime, PlotCommand::ViewTimeAndSpectrum, ViewCommand(settings.view));
    CheckRadioItem(menu, PlotCommand::Window0, NthCommand(PlotCommand::Window0, kSpectrumWindowCount - 1),
                   WindowCommand(settings.window));
    CheckRadioItem(menu, PlotCommand::Averaging0, NthCommand(PlotCommand::Averaging0, kAveragingChoices - 1),
                   AveragingCommand(settings.averaging));
    return menu;
}

// Destroying the menu destroys its submenus with it.
HMENU MakePlotMenu(const PlotPaint& paint, std::optional<double> levelHere) {
    HMENU menu = CreatePopupMenu();
    const HMENU trigger = MakeTriggerMenu(ReadTriggerSettings(appState.trigger), levelHere);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(trigger), L"&Trigger");
    const HMENU scale = MakeScaleMenu(appState.scale.chosen, paint.frame);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(scale), L"&Scale");
    const HMENU view = MakeViewMenu(paint.spectrum.settings);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
    AppendItem(menu, MF_STRING | (paint.held ? MF_CHECKED : MF_UNCHECKED), PlotCommand::Hold, L"&Hold\tPause");
    AppendItem(menu, MF_STRING | (paint.measurementsShown ? MF_CHECKED : MF_UNCHECKED), PlotCommand::Measurements,
               L"&Measurements");
    const HMENU cursors = MakeCursorsMenu(paint.cursors);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(cursors), L"&Cursors");
    const UINT between = paint.cursors.measureBetween ? MF_CHECKED : MF_UNCHECKED;
    AppendItem(menu, MF_STRING | EnabledIf(paint.cursors.TimeOn()) | between, PlotCommand::MeasureBetweenCursors,
               L"Measure &between cursors");
    AppendItem(menu, MF_STRING | EnabledIf(Zoomed(paint.zoom.zoom)), PlotCommand::ZoomOut, L"&Zoom out\tHome");
    // Further items: a separator, then each with its command and mnemonic.
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING, PlotCommand::CopyPicture, L"Copy &picture\tCtrl+C");
    const bool copiable = CopiesSpectrum(paint) ? HasSpectrum(paint.spectrum) : !paint.frame.scans.Empty();
    AppendItem(menu, MF_STRING | EnabledIf(copiable), PlotCommand::CopyData, L"Copy &data");
    return menu;
}

// Unticking shows the newest picture at once; ticking keeps what is shown.
void SetHold(PlotPaint& paint, bool hold) {
    HoldFrame(paint, appState.exchange, hold);
    InvalidatePlot(true);
}

bool SetsTheLevel(PlotCommand command) {
    return command == PlotCommand::SetLevelHere || command == PlotCommand::LevelZero;
}

// The dialog's level, clamped to the chosen range; nothing when cancelled.
void AskLevel(PlotPaint& paint) {
    TriggerSettings settings = ReadTriggerSettings(appState.trigger);
    const std::optional<double> level =
        AskTriggerLevel(GetParent(appState.plotWindow), settings.levelVolts, ChosenVoltsPerCount());
    if (!level) return;
    settings.levelVolts = *level;
    SetTriggerByUser(paint, settings);
}

void CopyShownData(const PlotPaint& paint) {
    CopyPlotData(GetParent(appState.plotWindow), paint.frame, ScansOfInterest(paint, paint.frame));
}

// Trigger settings and the scale take effect with the next half buffer; a
// new level shows on the plot at once.
void CarryOut(PlotPaint& paint, PlotCommand command, std::optional<double> levelHere) {
    switch (command) {
        case PlotCommand::Hold: SetHold(paint, !paint.held); return;
        case PlotCommand::Measurements:
            paint.measurementsShown = !paint.measurementsShown;
            InvalidatePlot(false);
            return;
        case PlotCommand::MeasureBetweenCursors:
            paint.cursors.measureBetween = !paint.cursors.measureBetween;
            InvalidatePlot(false);
            return;
        case PlotCommand::CopyPicture:
            CopyPlotPicture(GetParent(appState.plotWindow), appState.plotWindow, paint, appState.plotRect);
            return;
        case PlotCommand::CopyData:
            if (CopiesSpectrum(paint)) {
                CopySpectrumData(GetParent(appState.plotWindow), paint.spectrum);
            } else {
                CopyShownData(paint);
            }
            return;
        case PlotCommand::ZoomOut:
            ShowWholePicture(paint);
            InvalidatePlot(true);
            return;
        case PlotCommand::TypeLevel: AskLevel(paint); return;
        case PlotCommand::ForceTrigger: ForceTrigger(appState.trigger); return;
        default: break;
    }
    if (const std::optional<CursorMode> mode = CursorModeOf(command)) {
        SetCursorMode(paint, *mode);
        return;
    }
    if (const std::optional<SpectrumSettings> spectrum = SpectrumSettingsAfter(command, paint.spectrum.settings)) {
        ChooseSpectrumSettings(paint.spectrum, *spectrum);
        // Shown from the frame as it is: held, kept or the newest.
        UpdateSpectrum(paint.spectrum, paint.frame, ScansOfInterest(paint, paint.frame));
        InvalidatePlot(true);
        return;
    }
    const std::optional<ValueScale> scale = ScaleAfter(command, appState.scale.chosen, paint.frame.yAxis.value.hi);
    if (scale) {
        ChooseScale(appState.scale, *scale);
        return;
    }
    const std::optional<TriggerSettings> settings =
        TriggerSettingsAfter(command, ReadTriggerSettings(appState.trigger), levelHere);
    if (!settings) return;
    if (SetsTheLevel(command)) {
        SetTriggerByUser(paint, *settings);
        return;
    }
    WriteTriggerSettings(appState.trigger, *settings);
    // The status line follows at once, also over a held or kept picture.
    InvalidatePlot(false);
}

// The menu key and Shift+F10 ask for the menu as Windows asks for it from
// the keyboard, with WM_CONTEXTMENU at (-1, -1); Wine's controls do not,
// and a focused edit control would show its own. Their key-up is swallowed
// too, so that no control asks a second time.
bool IsMenuKey(const MSG& message) {
    if (message.message == WM_KEYDOWN || message.message == WM_KEYUP) return message.wParam == VK_APPS;
    if (message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP) {
        return message.wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0;
    }
    return false;
}

}  // namespace

bool TakePlotMenuKey(HWND dialog, const MSG& message, PlotPaint& paint) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_PAUSE) {
        SetHold(paint, !paint.held);
        return true;
    }
    if (!IsMenuKey(message)) return false;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        PostMessageW(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(-1, -1));
    }
    return true;
}

bool OnPlotContextMenu(HWND dialog, LPARAM screenPoint, PlotPaint& paint, ReadoutTips& tips) {
    HWND plot = appState.plotWindow;
    RECT onScreen;
    GetWindowRect(plot, &onScreen);
    POINT at = {GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    const bool fromKeyboard = at.x == -1 && at.y == -1;
    if (fromKeyboard) {
        const PixelRect& area = appState.plotRect;
        at = POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        ClientToScreen(plot, &at);
    } else if (!PtInRect(&onScreen, at)) {
        return false;
    }
    POINT inPlot = at;
    ScreenToClient(plot, &inPlot);

    const std::optional<double> levelHere = LevelHere(paint, inPlot);
    HMENU menu = MakePlotMenu(paint, levelHere);
    // The readout would stay beside the menu: the mouse that it follows
    // now moves over the menu.
    HideReadoutTips(tips);
    // A menu whose owner is not in the foreground may stay open after a
    // click elsewhere.
    SetForegroundWindow(dialog);
    const auto command = static_cast<PlotCommand>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, dialog, nullptr));
    DestroyMenu(menu);
    CarryOut(paint, command, levelHere);
    return true;
}

TriggerView CurrentTriggerView() {
    TriggerView view;
    view.settings = ReadTriggerSettings(appState.trigger);
    view.sourceAcquired = TriggerSourceAcquired(view.settings.source, ChannelsToChooseFrom());
    const float voltsPerCount = RunVoltsPerCount();
    view.levelVolts = ShownLevelVolts(view.settings, voltsPerCount);
    view.fullScaleVolts = static_cast<float>(FullScaleVolts(voltsPerCount));
    return view;
}

void OnChannelsChanged() {
    if (ReadTriggerSettings(appState.trigger).IsOn()) InvalidatePlot(false);
}

bool HoldSinglePicture(PlotPaint& paint) {
    if (!SingleFired(appState.trigger)) return false;
    // Nothing is published after the Single picture, so it is the newest.
    SetHold(paint, true);
    return true;
}
