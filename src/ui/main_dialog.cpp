#include "ui/main_dialog.h"

#include <commctrl.h>
#include <windowsx.h>
#include <gdiplus.h>

#include <cstdint>

#include "acquisition/acquisition_control.h"
#include "acquisition/app_state.h"
#include "device/device_library.h"
#include "acquisition/plan.h"
#include "ui/typed_rate.h"
#include "plot/paint_plot_win.h"
#include "plot/plot_layout.h"
#include "res/resource.h"
#include "scaling/input_ranges.h"
#include "scaling/nice_step.h"
#include "traces/channel_colours.h"
#include "ui/channel_box_drawing.h"
#include "ui/dialog_layout.h"
#include "ui/dialog_settings.h"
#include "ui/level_dialog.h"
#include "ui/plot_input.h"
#include "ui/plot_input_cursors.h"
#include "ui/plot_menu.h"
#include "ui/plot_clipboard.h"
#include "ui/rate_field.h"
#include "ui/readout_tips.h"
#include "ui/run_control.h"
#include "ui/screen_fit.h"
#include "ui/show_message.h"
#include "ui/window_dpi.h"
#ifdef OSVARO_TEST_HOOKS
#include "ui/probe/paint_probe.h"
#endif

namespace {

constexpr WPARAM kRateFieldChanged = MAKEWPARAM(IDC_RATE, EN_CHANGE);
constexpr WPARAM kRateFieldLeft = MAKEWPARAM(IDC_RATE, EN_KILLFOCUS);
constexpr WPARAM kRangeListChanged = MAKEWPARAM(IDC_RANGE, CBN_SELCHANGE);
constexpr DWORD kRateSpinStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_HOTTRACK |
                                 UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT;

// A control's place at the start, in the dialog's client pixels.
struct ControlAtStart {
    HWND control = nullptr;
    PixelRect rect = {};
};

// What the window's layout starts from: its controls where the template
// (and the screen's fit) put them, the client area then, the window's size
// then, which is its smallest, and the DPI and dialog font they were made
// for. Empty until the dialog is built.
struct StartLayout {
    static constexpr int kMaxControls = 32;
    ControlAtStart controls[kMaxControls];
    int controlCount = 0;
    ClientSize client = {0, 0};
    SIZE smallestWindow = {0, 0};
    int dpi = 0;
    LOGFONTW font = {};
};

// The dialog thread's own objects, from the dialog's opening to its end;
// the paint record's back buffer lives on to the end of the process.
struct MainDialog {
    StartLayout start;
    // The DPI the window is laid out for now, and, once it has moved to a
    // monitor of another DPI, the dialog font made for that DPI, which the
    // dialog deletes (the template's font is the dialog manager's).
    int dpi = 0;
    HFONT scaledFont = nullptr;
    HWND window = nullptr;
    PlotPaint paint;
    ReadoutTips tips;
    PlotInput input;  // a dragged trigger mark
    // The one message filter of the dialog's loop: the menu keys and Ctrl+C.
    HHOOK keyFilter = nullptr;
    // The window's large and small icon, each from the image made for its
    // size; the dialog destroys them with the window. Set on the window
    // alone: the dialog class is shared with every dialog and message box.
    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
};
MainDialog mainDialog;

// A mouse message's point, in the dialog's client coordinates.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool IsChannelBox(UINT_PTR id) { return id >= IDC_CH0 && id <= IDC_CH3; }

ClientSize ClientSizeOf(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return ClientSize{client.right, client.bottom};
}

// ---- Set-up, in the order the dialog needs it ----

void AddAboutItem(HWND dialog) {
    HMENU menu = GetSystemMenu(dialog, FALSE);
    wchar_t text[64];
    LoadStringW(appState.instance, IDS_ABOUT_ITEM, text, 64);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_ABOUT, text);
}

HICON LoadAppIcon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(appState.instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

void SetWindowIcon(HWND dialog) {
    mainDialog.largeIcon = LoadAppIcon(SM_CXICON, SM_CYICON);
    mainDialog.smallIcon = LoadAppIcon(SM_CXSMICON, SM_CYSMICON);
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(mainDialog.largeIcon));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(mainDialog.smallIcon));
}

void DestroyWindowIcons() {
    if (mainDialog.largeIcon != nullptr) DestroyIcon(mainDialog.largeIcon);
    if (mainDialog.smallIcon != nullptr) DestroyIcon(mainDialog.smallIcon);
    mainDialog.largeIcon = nullptr;
    mainDialog.smallIcon = nullptr;
}

// The channels' pens and brushes are made as soon as the library runs, and
// deleted just before it stops (StopDrawingLibrary).
void StartDrawingLibrary() {
    const Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback
    Gdiplus::GdiplusStartup(&appState.gdiplusToken, &input, nullptr);
    MakeDrawingObjects(mainDialog.paint);
}

// The shown picture lets go of its scans while appState's buffers exist.
void StopDrawingLibrary() {
    ReleaseShownFrame(mainDialog.paint);
    DeleteDrawingObjects(mainDialog.paint);
    Gdiplus::GdiplusShutdown(appState.gdiplusToken);
    appState.gdiplusToken = 0;
}

// The dialog's loop hands each of its messages here first: the one place
// that sees a key meant for the window whichever control has the focus.
// Ctrl+C in the rate field copies the field's text, as always.
bool TakeDialogKey(const MSG& message) {
    HWND dialog = mainDialog.window;
    if (dialog == nullptr || GetAncestor(message.hwnd, GA_ROOT) != dialog) return false;
    if (TakeRateFieldKey(dialog, message)) return true;
    if (IsCopyChord(message)) {
        if (GetFocus() == GetDlgItem(dialog, IDC_RATE)) return false;
        CopyPlotPicture(dialog, GetDlgItem(dialog, IDC_PLOT), mainDialog.paint, appState.plotRect);
        return true;
    }
    if (TakePlotCursorKey(message, mainDialog.paint)) return true;
    if (TakePlotLevelKey(message, mainDialog.paint)) return true;
    if (TakePlotZoomKey(message, mainDialog.paint)) return true;
    return TakePlotMenuKey(dialog, message, mainDialog.paint);
}

LRESULT CALLBACK FilterDialogKeys(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message != nullptr && TakeDialogKey(*message)) return TRUE;
    return CallNextHookEx(mainDialog.keyFilter, code, wParam, lParam);
}

void StartKeyFilter(HWND dialog) {
    mainDialog.window = dialog;
    mainDialog.keyFilter = SetWindowsHookExW(WH_MSGFILTER, FilterDialogKeys, nullptr, GetCurrentThreadId());
}

void StopKeyFilter() {
    if (mainDialog.keyFilter != nullptr) UnhookWindowsHookEx(mainDialog.keyFilter);
    mainDialog.keyFilter = nullptr;
    mainDialog.window = nullptr;
}

// The template's place and size at a high DPI can reach past the screen's
// edge; the window goes where it is seen whole, as narrow as needed.
void FitIntoScreen(HWND dialog) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    RECT window;
    if (!GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor) ||
        !GetWindowRect(dialog, &window)) {
        return;
    }
    const RECT& work = monitor.rcWork;
    const PixelRect fitted = FitIntoWorkArea(PixelRect{window.left, window.top, window.right, window.bottom},
                                             PixelRect{work.left, work.top, work.right, work.bottom});
    if (fitted.left == window.left && fitted.top == window.top && fitted.right == window.right &&
        fitted.bottom == window.bottom) {
        return;
    }
    SetWindowPos(dialog, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The data area follows the plot control's size and its DPI, for the
// dialog's readers and, through the exchange, for the processing.
void MapPlotArea(HWND plot) {
    const ClientSize client = ClientSizeOf(plot);
    appState.plotRect = DataAreaOf(client.width, client.height, PlotLayoutFor(WindowDpi(plot)));
    SetPlotArea(appState.exchange, appState.plotRect);
}

void TakePlotControl(HWND dialog) {
    HWND plot = GetDlgItem(dialog, IDC_PLOT);
    appState.plotWindow = plot;
    StartPlotInput(plot);
    MapPlotArea(plot);
}

// A combo box's height is that of its dropped list, which a resize sets.
PixelRect ClientRectOf(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    RECT dropped;
    if (lstrcmpiW(className, L"ComboBox") == 0 &&
        SendMessageW(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)) &&
        dropped.bottom > r.bottom) {
        r.bottom = r.top + (dropped.bottom - dropped.top);
    }
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return PixelRect{r.left, r.top, r.right, r.bottom};
}

// Once every control exists, the spin control among them: the places that
// a grown window's layout starts from, and the window's smallest size.
void RecordStartLayout(HWND dialog) {
    StartLayout& start = mainDialog.start;
    start.controlCount = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr && start.controlCount < StartLayout::kMaxControls;
         child = GetWindow(child, GW_HWNDNEXT)) {
        start.controls[start.controlCount++] = ControlAtStart{child, ClientRectOf(dialog, child)};
    }
    start.client = ClientSizeOf(dialog);
    RECT window;
    GetWindowRect(dialog, &window);
    start.smallestWindow = SIZE{window.right - window.left, window.bottom - window.top};
    start.dpi = WindowDpi(dialog);
    mainDialog.dpi = start.dpi;
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof start.font, &start.font);
}

// A start length at the DPI of the moment.
std::int32_t AtDpiNow(std::int32_t pixels) { return ScaledToDpi(pixels, mainDialog.dpi, mainDialog.start.dpi); }

// The plot takes the growth; every other control moves with its bottom
// edge.
void LayOutControls(HWND dialog, ClientSize client) {
    const StartLayout& start = mainDialog.start;
    const Growth growth =
        GrowthOf(AtDpiNow(start.client.width), AtDpiNow(start.client.height), client.width, client.height);
    HWND plot = GetDlgItem(dialog, IDC_PLOT);
    // At the start's DPI the other controls keep their sizes; at another
    // each takes its size there.
    const bool startDpi = mainDialog.dpi == start.dpi;
    HDWP moves = BeginDeferWindowPos(start.controlCount);
    for (int i = 0; i < start.controlCount && moves != nullptr; ++i) {
        const ControlAtStart& c = start.controls[i];
        const bool isPlot = c.control == plot;
        const PixelRect atDpi = ScaledToDpi(c.rect, mainDialog.dpi, start.dpi);
        const PixelRect r = isPlot ? GrownPlot(atDpi, growth) : FollowingControl(atDpi, growth);
        const UINT keepSize = isPlot || !startDpi ? 0 : SWP_NOSIZE;
        moves = DeferWindowPos(moves, c.control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
    }
    if (moves != nullptr) EndDeferWindowPos(moves);
    MapPlotArea(plot);
    InvalidateRect(plot, nullptr, FALSE);
}

void FillRangeList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_RANGE);
    for (const InputRange& range : kInputRanges)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(range.name));
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    // Handled once the dialog runs, as if the user had chosen the entry.
    PostMessageW(dialog, WM_COMMAND, kRangeListChanged, reinterpret_cast<LPARAM>(list));
}

// The field is filled before the spin control exists, so that first change
// is not taken over; the spin control's own writing of the rate is.
void ShowRateWithSpin(HWND dialog) {
    const UINT rate = static_cast<UINT>(RoundToInt32(appState.requestedRate));
    SetDlgItemInt(dialog, IDC_RATE, rate, FALSE);
    HWND spin = CreateUpDownControl(kRateSpinStyle, 0, 0, 0, 0, dialog, IDC_RATE_SPIN, nullptr,
                                    GetDlgItem(dialog, IDC_RATE), 100, 0, 0);
    SendMessageW(spin, UDM_SETRANGE32, kMinRate, kMaxRate);
    SendMessageW(spin, UDM_SETPOS32, 0, static_cast<LPARAM>(rate));
}

void MakeChannelBoxes(HWND dialog) {
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW bold;
    GetObjectW(dialogFont, sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    appState.boldFont = CreateFontIndirectW(&bold);
    for (int channel = 0; channel < kMaxChannels; ++channel) {
        HWND box = GetDlgItem(dialog, IDC_CH0 + channel);
        SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(appState.boldFont), FALSE);
        if (appState.channelMask & (1u << channel)) SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    }
}

// ---- Control handlers ----

void TakeOverRate(HWND dialog) {
    // Stays set when the field holds no number inside the spin control's
    // range, and when the spin control does not exist yet.
    BOOL error = TRUE;
    const LRESULT position = SendDlgItemMessageW(dialog, IDC_RATE_SPIN, UDM_GETPOS32, 0,
                                                 reinterpret_cast<LPARAM>(&error));
    appState.requestedRate = RateFromSpinReading(
        appState.requestedRate, static_cast<std::int32_t>(position), error != FALSE);
}

void TakeOverRange(HWND list) {
    const LRESULT selection = SendMessageW(list, CB_GETCURSEL, 0, 0);
    appState.rangeCode = RangeCodeForSelection(selection, appState.rangeCode);
    InvalidatePlot(true);  // the value axis's labels may change with the range
}

// ---- Message handlers ----

// Builds the window's contents; TRUE lets the dialog manager set the focus.
INT_PTR OnInitDialog(HWND dialog) {
    AddAboutItem(dialog);
    SetWindowIcon(dialog);
    FitIntoScreen(dialog);
    StartDrawingLibrary();
    TakePlotControl(dialog);
    FillRangeList(dialog);
    ShowRateWithSpin(dialog);
    MakeChannelBoxes(dialog);
    StartKeyFilter(dialog);
    CreateReadoutTips(mainDialog.tips, dialog, mainDialog.paint);
    RecordStartLayout(dialog);
    return TRUE;
}

// Matched on the whole wParam: control id and notification code together.
void OnCommand(HWND dialog, WPARAM command, LPARAM control) {
    switch (command) {
        case IDCANCEL:  // Esc, the close box, WM_CLOSE and SC_CLOSE
            // An open menu runs a loop of its own inside the dialog's, which
            // would go on after the dialog ended, acquiring with no window:
            // the menu ends first, and so does the level dialog's loop.
            EndMenu();
            EndLevelDialog();
            EndDialog(dialog, IDCANCEL);
            break;
        case IDC_CH0:
        case IDC_CH1:
        case IDC_CH2:
        case IDC_CH3:
            appState.channelMask = ToggledChannelMask(appState.channelMask, static_cast<int>(command));
            OnChannelsChanged();
            break;
        case kRateFieldChanged:
            TakeOverRate(dialog);
            break;
        case kRateFieldLeft:
            // Text that is no number stays for Start to report: a box shown
            // here would come with every click that takes the focus away.
            TakeRateFromField(dialog);
            break;
        case kRangeListChanged:
            TakeOverRange(reinterpret_cast<HWND>(control));
            break;
        case IDC_START:
            OnStart(dialog, mainDialog.paint);
            break;
        case IDC_STOP:
            OnStop(dialog, mainDialog.paint);
            break;
        default:
            break;
    }
}

// The About item; every system command then takes its default course.
void OnSysCommand(HWND dialog, WPARAM command) {
    if ((command & 0xFFFF0) == IDM_ABOUT) ShowMessage(dialog, IDS_ABOUT_TEXT, MB_OK);
}

// The spin control's steps, and the channel boxes drawn whole.
INT_PTR OnNotify(HWND dialog, LPARAM lParam) {
    const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.idFrom == IDC_RATE_SPIN && header.code == UDN_DELTAPOS) {
        NMUPDOWN& step = *reinterpret_cast<NMUPDOWN*>(lParam);
        step.iDelta = ScaledSpinDelta(step.iPos, step.iDelta);
        return FALSE;
    }
    if (IsChannelBox(header.idFrom) && header.code == NM_CUSTOMDRAW) {
        const NMCUSTOMDRAW& draw = *reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
        if (draw.dwDrawStage != CDDS_PREPAINT) return FALSE;
        DrawChannelBox(dialog, draw);
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, CDRF_SKIPDEFAULT);
        return TRUE;
    }
    return FALSE;
}

// The channel boxes take their channel's colour; the result is the brush.
INT_PTR OnCtlColorStatic(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    if (!IsChannelBox(static_cast<UINT_PTR>(id))) return FALSE;
    SetTextColor(dc, ChannelColours[id - IDC_CH0]);
    SetBkColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

// The plot control is the only owner-drawn control. Its labels take the
// control's own font, whatever font the owner-draw device context holds.
void OnDrawItem(const DRAWITEMSTRUCT& item) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = font != nullptr ? SelectObject(item.hDC, font) : nullptr;
    const PlotGeometry geometry = {ClientSizeOf(item.hwndItem), appState.plotRect, WindowDpi(item.hwndItem)};
    mainDialog.paint.trigger = CurrentTriggerView();
    PaintPlot(mainDialog.paint, appState.exchange, geometry, item.hDC);
    if (previous != nullptr) SelectObject(item.hDC, previous);
    RefreshReadoutTips(mainDialog.tips);
#ifdef OSVARO_TEST_HOOKS
    AfterPlotPaint(item.hwndItem, mainDialog.paint.spectrum.picturesTransformed);
#endif
}

// The window grew, shrank or was restored: the controls follow it. A
// minimised window keeps them where they are, for the restore.
void OnSize(HWND dialog, WPARAM kind, LPARAM size) {
    if (kind == SIZE_MINIMIZED || mainDialog.start.controlCount == 0) return;
    LayOutControls(dialog, ClientSize{LOWORD(size), HIWORD(size)});
}

// The window is never smaller than it opened, at the DPI of the moment.
void OnGetMinMaxInfo(MINMAXINFO& limits) {
    const SIZE& smallest = mainDialog.start.smallestWindow;
    if (smallest.cx == 0) return;
    limits.ptMinTrackSize = POINT{AtDpiNow(smallest.cx), AtDpiNow(smallest.cy)};
}

// The dialog's font, and the channel boxes' bold one, made for the DPI of
// the moment as the dialog manager and MakeChannelBoxes made them at start.
void ScaleFonts(HWND dialog) {
    LOGFONTW font = mainDialog.start.font;
    font.lfHeight = AtDpiNow(font.lfHeight);
    const HFONT scaled = CreateFontIndirectW(&font);
    font.lfWeight = FW_BOLD;
    const HFONT bold = CreateFontIndirectW(&font);
    if (scaled == nullptr || bold == nullptr) {
        if (scaled != nullptr) DeleteObject(scaled);
        if (bold != nullptr) DeleteObject(bold);
        return;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const bool box = IsChannelBox(static_cast<UINT_PTR>(GetDlgCtrlID(child)));
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(box ? bold : scaled), FALSE);
    }
    if (mainDialog.scaledFont != nullptr) DeleteObject(mainDialog.scaledFont);
    DeleteObject(appState.boldFont);
    mainDialog.scaledFont = scaled;
    appState.boldFont = bold;
}

// Moved to a monitor of another DPI: the fonts and every place of the
// layout as they would have been made there, in the rectangle that Windows
// suggests for the window; the plot's constants follow at its next paint.
void OnDpiChanged(HWND dialog, WPARAM dpis, const RECT& suggested) {
    const int dpi = HIWORD(dpis);
    if (dpi == 0 || dpi == mainDialog.dpi || mainDialog.start.controlCount == 0) return;
    mainDialog.dpi = dpi;
    ScaleFonts(dialog);
    SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The suggested size may be the one the window had: lay out anyway.
    LayOutControls(dialog, ClientSizeOf(dialog));
    InvalidateRect(dialog, nullptr, TRUE);
}

// The status poll is the dialog's one timer.
void OnTimer(HWND dialog, WPARAM timer) {
    if (timer == ID_STATUS_TIMER) OnStatusTimer(dialog, mainDialog.paint);
}

// The session ends (logoff, shutdown) while the window is open: Windows may
// end the process as soon as this returns, before the entry could release
// the card, so the acquisition is stopped and the card released here, and
// the process ends itself as the entry would.
void OnEndSession(WPARAM ending) {
    if (!ending) return;
    if (appState.block.channelCount > 0) StopAcquisition();
    UD_Release_Card(appState.card);
    ExitProcess(0);
}

void OnDestroy(HWND dialog) {
    // Stop first: the device library must not call back into what the
    // teardown and the release of the card take away.
    KillTimer(dialog, ID_STATUS_TIMER);
    if (appState.block.channelCount > 0) StopAcquisition();
    DeleteObject(appState.boldFont);
    appState.boldFont = nullptr;
    DestroyWindowIcons();
    StopKeyFilter();
    StopDrawingLibrary();
    ForgetReadoutTips(mainDialog.tips);
    mainDialog.start = StartLayout{};
    if (mainDialog.scaledFont != nullptr) DeleteObject(mainDialog.scaledFont);
    mainDialog.scaledFont = nullptr;
}

// A move drags a trigger mark while one is held, and moves the readout
// otherwise.
void OnMouseMove(HWND dialog, POINT point) {
    if (!OnPlotMouseMove(dialog, point, mainDialog.paint, mainDialog.input)) OnReadoutMouseMove(mainDialog.tips, point);
}

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_COMMAND: OnCommand(dialog, wParam, lParam); return FALSE;
        case WM_SYSCOMMAND: OnSysCommand(dialog, wParam); return FALSE;
        case WM_NOTIFY: return OnNotify(dialog, lParam);
        case WM_CTLCOLORSTATIC:
            return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_DRAWITEM: OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return FALSE;
        case WM_TIMER: OnTimer(dialog, wParam); return FALSE;
        case WM_SIZE: OnSize(dialog, wParam, lParam); return FALSE;
        case WM_GETMINMAXINFO: OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam)); return FALSE;
        case WM_DPICHANGED: OnDpiChanged(dialog, wParam, *reinterpret_cast<const RECT*>(lParam)); return TRUE;
        case WM_ENDSESSION: OnEndSession(wParam); return FALSE;
        case WM_CONTEXTMENU: return OnPlotContextMenu(dialog, lParam, mainDialog.paint, mainDialog.tips);
        case WM_LBUTTONDOWN:
            OnPlotButtonDown(dialog, PointOf(lParam), (wParam & MK_SHIFT) != 0, mainDialog.paint, mainDialog.input);
            return FALSE;
        case WM_LBUTTONUP: OnPlotButtonUp(mainDialog.input); return FALSE;
        case WM_LBUTTONDBLCLK: OnPlotDoubleClick(dialog, PointOf(lParam), mainDialog.paint); return FALSE;
        case WM_MOUSEWHEEL: return OnPlotWheel(wParam, lParam, mainDialog.paint);
        case WM_CAPTURECHANGED: OnPlotCaptureLost(mainDialog.paint, mainDialog.input); return FALSE;
        case WM_MOUSEMOVE: OnMouseMove(dialog, PointOf(lParam)); return FALSE;
        case WM_MOUSELEAVE: OnReadoutMouseLeave(mainDialog.tips); return FALSE;
        case WM_DESTROY: OnDestroy(dialog); return FALSE;
        default: return FALSE;
    }
}
