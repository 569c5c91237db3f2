#include "ui/plot_menu.h"

#include <windowsx.h>

#include <cstdint>

#include "acquisition/acquisition_control.h"
#include "acquisition/app_state.h"
#include "trigger/trigger_settings.h"
#include "plot/paint_plot_win.h"
#include "ui/plot_clipboard.h"
#include "ui/readout_tips.h"

namespace {

// The menu's commands. TrackPopupMenu returns them; they never arrive as
// WM_COMMAND, so they cannot meet the dialog's own identifiers.
enum PlotCommand : UINT {
    kNoCommand = 0,
    kTriggerOff = 200,
    kTriggerCh0 = 201,  // to 204 for CH3
    kRisingEdge = 210,
    kFallingEdge = 211,
    kAutoMode = 220,
    kNormalMode = 221,
    kSingleMode = 222,
    kSetLevelHere = 230,
    kLevelZero = 231,
    kHold = 240,
    // Further items take commands from 300 on.
    kCopyPicture = 300,
    kCopyData = 301,
    kMeasurements = 310,
};

constexpr const wchar_t* kSourceItems[4] = {L"CH&0", L"CH&1", L"CH&2", L"CH&3"};

UINT EnabledIf(bool enabled) { return enabled ? MF_ENABLED : MF_GRAYED; }

// A source can be any channel of the running or the last acquisition;
// before the first, any channel that Start would acquire.
std::uint32_t ChannelsToChooseFrom() {
    return appState.acquiredChannels != 0 ? appState.acquiredChannels : appState.channelMask;
}

// The level in whole counts of the shown picture's range that its value
// axis gives a row of the plot control; false while it shows no axes.
bool LevelAtRow(const PlotFrame& shown, int row, std::int32_t& counts) {
    if (shown.plan.channelCount == 0) return false;
    const double volts = shown.yAxis.map->Inverse(static_cast<float>(row));
    // Every entry of one acquisition has the same range.
    counts = LevelCountsFor(volts, shown.plan.voltsPerCount[0]);
    return true;
}

HMENU MakeTriggerMenu(const TriggerSettings& settings, const PlotFrame& shown) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kTriggerOff, L"&Off");
    const std::uint32_t channels = ChannelsToChooseFrom();
    for (UINT ch = 0; ch < 4; ++ch) {
        AppendMenuW(menu, MF_STRING | EnabledIf(channels & (1u << ch)), kTriggerCh0 + ch, kSourceItems[ch]);
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kRisingEdge, L"&Rising edge");
    AppendMenuW(menu, MF_STRING, kFallingEdge, L"&Falling edge");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAutoMode, L"&Auto");
    AppendMenuW(menu, MF_STRING, kNormalMode, L"&Normal");
    AppendMenuW(menu, MF_STRING, kSingleMode, L"&Single");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    std::int32_t unused = 0;
    AppendMenuW(menu, MF_STRING | EnabledIf(LevelAtRow(shown, 0, unused)), kSetLevelHere, L"Set level &here");
    AppendMenuW(menu, MF_STRING, kLevelZero, L"&Level 0 V");

    const UINT source = settings.IsOn() ? kTriggerCh0 + static_cast<UINT>(settings.source) : kTriggerOff;
    CheckMenuRadioItem(menu, kTriggerOff, kTriggerCh0 + 3, source, MF_BYCOMMAND);
    CheckMenuRadioItem(menu, kRisingEdge, kFallingEdge,
                       settings.edge == TriggerEdge::Rising ? kRisingEdge : kFallingEdge, MF_BYCOMMAND);
    CheckMenuRadioItem(menu, kAutoMode, kSingleMode, kAutoMode + static_cast<UINT>(settings.mode),
                       MF_BYCOMMAND);
    return menu;
}

// Destroying the menu destroys its submenu with it.
HMENU MakePlotMenu(const PlotPaint& paint) {
    HMENU menu = CreatePopupMenu();
    const HMENU trigger = MakeTriggerMenu(ReadTriggerSettings(appState.trigger), paint.frame);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(trigger), L"&Trigger");
    AppendMenuW(menu, MF_STRING | (paint.held ? MF_CHECKED : MF_UNCHECKED), kHold, L"&Hold\tPause");
    AppendMenuW(menu, MF_STRING | (paint.measurementsShown ? MF_CHECKED : MF_UNCHECKED), kMeasurements,
                L"&Measurements");
    // Further items: a separator, then each with its command and mnemonic.
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kCopyPicture, L"Copy &picture\tCtrl+C");
    AppendMenuW(menu, MF_STRING | EnabledIf(!paint.frame.scans.Empty()), kCopyData, L"Copy &data");
    return menu;
}

// Unticking shows the newest picture at once; ticking keeps what is shown.
void SetHold(PlotPaint& paint, bool hold) {
    HoldFrame(paint, appState.exchange, hold);
    InvalidatePlot(true);
}

// Trigger settings take effect with the next half buffer.
void CarryOut(PlotPaint& paint, UINT command, POINT inPlot) {
    TriggerSettings settings = ReadTriggerSettings(appState.trigger);
    switch (command) {
        case kTriggerOff: settings.source = kTriggerOff; break;
        case kTriggerCh0:
        case kTriggerCh0 + 1:
        case kTriggerCh0 + 2:
        case kTriggerCh0 + 3: settings.source = static_cast<int>(command - kTriggerCh0); break;
        case kRisingEdge: settings.edge = TriggerEdge::Rising; break;
        case kFallingEdge: settings.edge = TriggerEdge::Falling; break;
        case kAutoMode: settings.mode = TriggerMode::Auto; break;
        case kNormalMode: settings.mode = TriggerMode::Normal; break;
        case kSingleMode: settings.mode = TriggerMode::Single; break;
        case kSetLevelHere:
            if (!LevelAtRow(paint.frame, inPlot.y, settings.levelCounts)) return;
            break;
        case kLevelZero: settings.levelCounts = 0; break;
        case kHold: SetHold(paint, !paint.held); return;
        case kMeasurements:
            paint.measurementsShown = !paint.measurementsShown;
            InvalidatePlot(false);
            return;
        case kCopyPicture: CopyPlotPicture(GetParent(appState.plotWindow), appState.plotWindow); return;
        case kCopyData: CopyPlotData(GetParent(appState.plotWindow), paint.frame); return;
        default: return;  // the menu was dismissed
    }
    WriteTriggerSettings(appState.trigger, settings);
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
    const UINT command = static_cast<UINT>(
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
