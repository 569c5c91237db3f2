#include "ui/plot_menu.h"

#include <windowsx.h>

#include <cstdint>
#include <optional>

#include "acquisition/acquisition_control.h"
#include "acquisition/app_state.h"
#include "acquisition/sample_block.h"
#include "trigger/trigger_settings.h"
#include "plot/paint_plot_win.h"
#include "ui/plot_clipboard.h"
#include "ui/plot_commands.h"
#include "ui/readout_tips.h"

namespace {

constexpr const wchar_t* kSourceItems[kMaxChannels] = {L"CH&0", L"CH&1", L"CH&2", L"CH&3"};

UINT EnabledIf(bool enabled) { return enabled ? MF_ENABLED : MF_GRAYED; }

// A source can be any channel of the running or the last acquisition;
// before the first, any channel that Start would acquire.
std::uint32_t ChannelsToChooseFrom() {
    return appState.acquiredChannels != 0 ? appState.acquiredChannels : appState.channelMask;
}

// The level in whole counts of the shown picture's range that its value
// axis gives a row of the plot control; nothing while it shows no axes.
std::optional<std::int32_t> LevelAtRow(const PlotFrame& shown, int row) {
    if (shown.plan.channelCount == 0) return std::nullopt;
    const double volts = shown.yAxis.map.Inverse(static_cast<float>(row));
    // Every entry of one acquisition has the same range.
    return LevelCountsFor(volts, shown.plan.voltsPerCount[0]);
}

// AppendMenuW with a command of the menu.
void AppendItem(HMENU menu, UINT flags, PlotCommand command, const wchar_t* text) {
    AppendMenuW(menu, flags, static_cast<UINT_PTR>(command), text);
}

void CheckRadioItem(HMENU menu, PlotCommand first, PlotCommand last, PlotCommand checked) {
    CheckMenuRadioItem(menu, static_cast<UINT>(first), static_cast<UINT>(last), static_cast<UINT>(checked),
                       MF_BYCOMMAND);
}

HMENU MakeTriggerMenu(const TriggerSettings& settings, const PlotFrame& shown) {
    HMENU menu = CreatePopupMenu();
    AppendItem(menu, MF_STRING, PlotCommand::TriggerOff, L"&Off");
    const std::uint32_t channels = ChannelsToChooseFrom();
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        AppendItem(menu, MF_STRING | EnabledIf(channels & (1u << ch)), SourceCommand(ch), kSourceItems[ch]);
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING, PlotCommand::RisingEdge, L"&Rising edge");
    AppendItem(menu, MF_STRING, PlotCommand::FallingEdge, L"&Falling edge");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING, PlotCommand::AutoMode, L"&Auto");
    AppendItem(menu, MF_STRING, PlotCommand::NormalMode, L"&Normal");
    AppendItem(menu, MF_STRING, PlotCommand::SingleMode, L"&Single");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING | EnabledIf(LevelAtRow(shown, 0).has_value()), PlotCommand::SetLevelHere,
               L"Set level &here");
    AppendItem(menu, MF_STRING, PlotCommand::LevelZero, L"&Level 0 V");

    const TriggerChecks checks = CheckedTriggerItems(settings);
    CheckRadioItem(menu, PlotCommand::TriggerOff, SourceCommand(kMaxChannels - 1), checks.source);
    CheckRadioItem(menu, PlotCommand::RisingEdge, PlotCommand::FallingEdge, checks.edge);
    CheckRadioItem(menu, PlotCommand::AutoMode, PlotCommand::SingleMode, checks.mode);
    return menu;
}

// Destroying the menu destroys its submenu with it.
HMENU MakePlotMenu(const PlotPaint& paint) {
    HMENU menu = CreatePopupMenu();
    const HMENU trigger = MakeTriggerMenu(ReadTriggerSettings(appState.trigger), paint.frame);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(trigger), L"&Trigger");
    AppendItem(menu, MF_STRING | (paint.held ? MF_CHECKED : MF_UNCHECKED), PlotCommand::Hold, L"&Hold\tPause");
    AppendItem(menu, MF_STRING | (paint.measurementsShown ? MF_CHECKED : MF_UNCHECKED), PlotCommand::Measurements,
               L"&Measurements");
    // Further items: a separator, then each with its command and mnemonic.
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, MF_STRING, PlotCommand::CopyPicture, L"Copy &picture\tCtrl+C");
    AppendItem(menu, MF_STRING | EnabledIf(!paint.frame.scans.Empty()), PlotCommand::CopyData, L"Copy &data");
    return menu;
}

// Unticking shows the newest picture at once; ticking keeps what is shown.
void SetHold(PlotPaint& paint, bool hold) {
    HoldFrame(paint, appState.exchange, hold);
    InvalidatePlot(true);
}

// Trigger settings take effect with the next half buffer.
void CarryOut(PlotPaint& paint, PlotCommand command, POINT inPlot) {
    switch (command) {
        case PlotCommand::Hold: SetHold(paint, !paint.held); return;
        case PlotCommand::Measurements:
            paint.measurementsShown = !paint.measurementsShown;
            InvalidatePlot(false);
            return;
        case PlotCommand::CopyPicture:
            CopyPlotPicture(GetParent(appState.plotWindow), appState.plotWindow, paint, appState.plotRect);
            return;
        case PlotCommand::CopyData: CopyPlotData(GetParent(appState.plotWindow), paint.frame); return;
        default: break;
    }
    const std::optional<TriggerSettings> settings =
        TriggerSettingsAfter(command, ReadTriggerSettings(appState.trigger), LevelAtRow(paint.frame, inPlot.y));
    if (settings) WriteTriggerSettings(appState.trigger, *settings);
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
        at = POINT{(onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2};
    } else if (!PtInRect(&onScreen, at)) {
        return false;
    }
    POINT inPlot = at;
    ScreenToClient(plot, &inPlot);

    HMENU menu = MakePlotMenu(paint);
    // The readout would stay beside the menu: the mouse that it follows
    // now moves over the menu.
    HideReadoutTips(tips);
    // A menu whose owner is not in the foreground may stay open after a
    // click elsewhere.
    SetForegroundWindow(dialog);
    const auto command = static_cast<PlotCommand>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, dialog, nullptr));
    DestroyMenu(menu);
    CarryOut(paint, command, inPlot);
    return true;
}

bool HoldSinglePicture(PlotPaint& paint) {
    if (!SingleFired(appState.trigger)) return false;
    // Nothing is published after the Single picture, so it is the newest.
    SetHold(paint, true);
    return true;
}
