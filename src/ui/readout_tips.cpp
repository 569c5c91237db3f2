#include "ui/readout_tips.h"

#include <commctrl.h>
#include <windowsx.h>

#include "acquisition/app_state.h"
#include "plot/paint_plot_win.h"
#include "readout/readout.h"
#include "readout/spectrum_text.h"
#include "res/resource.h"
#include "ui/screen_fit.h"

namespace {

// Wide enough for the longest line; below it the lines break only at '\n'.
constexpr int kTipWidth = 600;
// Beside the mouse or the box, so the tip is never under the mouse.
constexpr POINT kCursorTipOffset = {16, 20};
constexpr int kBoxTipGap = 4;
constexpr UINT_PTR kTool = 1;

TTTOOLINFOW ToolOf(const ReadoutTips& tips, wchar_t* text) {
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = tips.dialog;
    tool.uId = kTool;
    tool.lpszText = text;
    return tool;
}

bool Prepare(const ReadoutTips& tips, TrackingTip& tip) {
    if (tip.window || !tips.dialog) return tip.window != nullptr;
    tip.window = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 appState.instance, nullptr);
    if (!tip.window) return false;
    SendMessageW(tip.window, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    TTTOOLINFOW tool = ToolOf(tips, const_cast<wchar_t*>(L""));
    SendMessageW(tip.window, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

// Gives the tip its text, ready to be placed; hides it when the text is
// empty, and then returns false.
bool SetText(const ReadoutTips& tips, TrackingTip& tip, wchar_t* text) {
    if (text[0] == L'\0') {
        if (!tip.shown) return false;
        TTTOOLINFOW tool = ToolOf(tips, nullptr);
        SendMessageW(tip.window, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        tip.shown = false;
        return false;
    }
    if (!Prepare(tips, tip)) return false;
    TTTOOLINFOW tool = ToolOf(tips, text);
    SendMessageW(tip.window, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

// Shows the tip, with its text set, with its top left at screen.
void ShowAt(const ReadoutTips& tips, TrackingTip& tip, POINT screen) {
    SendMessageW(tip.window, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    if (tip.shown) return;
    TTTOOLINFOW tool = ToolOf(tips, nullptr);
    SendMessageW(tip.window, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    tip.shown = true;
}

// Shows text with its top left at screen, or hides the tip when the text is
// empty.
void Show(const ReadoutTips& tips, TrackingTip& tip, wchar_t* text, POINT screen) {
    if (SetText(tips, tip, text)) ShowAt(tips, tip, screen);
}

void Hide(const ReadoutTips& tips, TrackingTip& tip) {
    wchar_t none[] = L"";
    Show(tips, tip, none, POINT{});
}

void WatchLeaving(HWND window) {
    TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE, window, 0};
    TrackMouseEvent(&leave);
}

// An area of the plot control in the dialog's client coordinates.
RECT InDialog(const ReadoutTips& tips, const PixelRect& area) {
    RECT r = {area.left, area.top, area.right, area.bottom};
    MapWindowPoints(appState.plotWindow, tips.dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT DataAreaInDialog(const ReadoutTips& tips) { return InDialog(tips, appState.plotRect); }

// What the readout says at point: the spectrum's bin there, or the time
// picture's column; nothing elsewhere, or while the picture shows no
// acquisition.
ReadoutText ReadoutTextAt(const ReadoutTips& tips, POINT point) {
    const PlotPaint& paint = *tips.paint;
    const PlotView view = paint.spectrum.settings.view;
    const RECT spectrum = InDialog(tips, paint.areas.spectrum);
    if (ShowsSpectrum(view) && PtInRect(&spectrum, point)) {
        const std::int32_t column = point.x - spectrum.left + paint.areas.spectrum.left;
        return SpectrumReadoutText(ReadingAtColumn(paint.spectrum, paint.areas.spectrum, column));
    }
    const RECT time = InDialog(tips, paint.areas.time);
    // A zoomed picture reads the span's columns, or its samples.
    const PlotFrame& frame = ShownFrame(paint);
    const bool overTime = ShowsTime(view) && PtInRect(&time, point);
    const std::int32_t column = overTime ? ColumnAt(frame, point.x - time.left + paint.areas.time.left) : -1;
    return ReadoutAt(frame, column, FirstShownScan(paint.zoom));
}

// The readout under point, beside it.
void ShowReadoutAt(ReadoutTips& tips, POINT point) {
    tips.cursorText = ReadoutTextAt(tips, point);
    const bool wasShown = tips.cursor.shown;
    POINT screen = point;
    ClientToScreen(tips.dialog, &screen);
    Show(tips, tips.cursor, tips.cursorText.text, POINT{screen.x + kCursorTipOffset.x, screen.y + kCursorTipOffset.y});
    if (tips.cursor.shown && !wasShown) WatchLeaving(tips.dialog);
}

// While the spectrum is shown, a channel's figures follow its measurements.
void AppendFiguresOf(ReadoutTips& tips, int physicalChannel) {
    const SpectrumPass& spectrum = tips.paint->spectrum;
    if (!ShowsSpectrum(spectrum.settings.view) || tips.boxText.text[0] == L'\0') return;
    for (int i = 0; i < spectrum.channelCount; ++i) {
        if (spectrum.channels[i] == physicalChannel)
            AppendSpectrumFigures(tips.boxText, FormatSpectrumFigures(spectrum.figures[i]));
    }
}

// The four check boxes on the screen, one above the other.
PixelRect ChannelBoxesOnScreen(HWND dialog) {
    RECT all = {};
    for (int id = IDC_CH0; id <= IDC_CH3; ++id) {
        RECT box;
        GetWindowRect(GetDlgItem(dialog, id), &box);
        UnionRect(&all, &all, &box);
    }
    return PixelRect{all.left, all.top, all.right, all.bottom};
}

PixelRect WorkAreaOf(HWND window) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    return PixelRect{work.left, work.top, work.right, work.bottom};
}

// A check box's measurements, below the boxes or, near the screen's bottom
// edge, above them: a tip over the boxes would hide the ones the user is
// about to point at. Placed by the program: the tooltip's own move onto
// the screen would take it over the boxes.
void ShowBoxTip(ReadoutTips& tips, HWND box) {
    const int channel = GetDlgCtrlID(box) - IDC_CH0;
    const PlotFrame& frame = tips.paint->frame;
    tips.boxText = MeasurementsOf(frame, MeasuredOf(*tips.paint, frame).measurements, channel);
    AppendFiguresOf(tips, channel);
    if (!SetText(tips, tips.box, tips.boxText.text)) return;
    TTTOOLINFOW tool = ToolOf(tips, nullptr);
    const LRESULT size = SendMessageW(tips.box.window, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool));
    RECT r;
    GetWindowRect(box, &r);
    const TipPosition at = PlaceBoxTip(ChannelBoxesOnScreen(tips.dialog), r.left, LOWORD(size), HIWORD(size),
                                       kBoxTipGap, WorkAreaOf(box));
    ShowAt(tips, tips.box, POINT{at.left, at.top});
}

// The mouse over a check box: the box's measurements show as it comes, until
// it leaves. Only a move of the mouse counts (Windows also reports a mouse
// that rests there when the window appears). The subclass's data is the
// dialog's record of the tips.
LRESULT CALLBACK WatchBoxMouse(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    ReadoutTips& tips = *reinterpret_cast<ReadoutTips*>(data);
    switch (message) {
        case WM_MOUSEMOVE: {
            POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(box, &at);
            const bool moved = at.x != tips.lastBoxMouse.x || at.y != tips.lastBoxMouse.y;
            tips.lastBoxMouse = at;
            // Until there are measurements to show, each move asks again.
            if (!moved || (tips.boxUnderMouse == box && tips.box.shown)) break;
            tips.boxUnderMouse = box;
            ShowBoxTip(tips, box);
            WatchLeaving(box);
            break;
        }
        case WM_MOUSELEAVE:
            if (tips.boxUnderMouse == box) tips.boxUnderMouse = nullptr;
            tips.lastBoxMouse = POINT{-1, -1};
            Hide(tips, tips.box);
            break;
        default:
            break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void CreateReadoutTips(ReadoutTips& tips, HWND dialog, const PlotPaint& paint) {
    tips = ReadoutTips{};
    tips.dialog = dialog;
    tips.paint = &paint;
    for (int id = IDC_CH0; id <= IDC_CH3; ++id)
        SetWindowSubclass(GetDlgItem(dialog, id), WatchBoxMouse, 0, reinterpret_cast<DWORD_PTR>(&tips));
}

void ForgetReadoutTips(ReadoutTips& tips) {
    for (TrackingTip* tip : {&tips.box, &tips.cursor}) {
        if (tip->window) DestroyWindow(tip->window);
    }
    if (tips.dialog) {
        for (int id = IDC_CH0; id <= IDC_CH3; ++id) RemoveWindowSubclass(GetDlgItem(tips.dialog, id), WatchBoxMouse, 0);
    }
    tips = ReadoutTips{};
}

void OnReadoutMouseMove(ReadoutTips& tips, POINT point) {
    // Only a move of the mouse shows the readout, as over the check boxes.
    const bool moved = point.x != tips.lastMouse.x || point.y != tips.lastMouse.y;
    tips.lastMouse = point;
    if (moved && tips.dialog) ShowReadoutAt(tips, point);
}

void OnReadoutMouseLeave(ReadoutTips& tips) {
    tips.lastMouse = POINT{-1, -1};
    Hide(tips, tips.cursor);
}

void HideReadoutTips(ReadoutTips& tips) {
    OnReadoutMouseLeave(tips);
    tips.boxUnderMouse = nullptr;
    tips.lastBoxMouse = POINT{-1, -1};
    Hide(tips, tips.box);
}

void RefreshReadoutTips(ReadoutTips& tips) {
    if (tips.cursor.shown) {
        // The mouse may have gone onto another control or window without a
        // word to the dialog: Wine tells a window that the mouse left it
        // only now and then.
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(tips.dialog, &at);
        const RECT area = DataAreaInDialog(tips);
        if (PtInRect(&area, at)) {
            ShowReadoutAt(tips, tips.lastMouse);
        } else {
            Hide(tips, tips.cursor);
        }
    }
    if (tips.boxUnderMouse) {
        // As over the data area, the mouse may have left without a word.
        POINT at;
        GetCursorPos(&at);
        RECT box;
        GetWindowRect(tips.boxUnderMouse, &box);
        if (PtInRect(&box, at)) {
            ShowBoxTip(tips, tips.boxUnderMouse);
        } else {
            tips.boxUnderMouse = nullptr;
            Hide(tips, tips.box);
        }
    }
}
