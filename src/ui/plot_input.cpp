/*
 * Turns mouse and key messages for the plot into changes of the trigger's settings, of a cursor or
 * of the zoomed span. A press picks at most one drag and takes the capture, moves feed that drag,
 * and the loss of the capture ends it. A trigger change, by drag or by key, goes through
 * SetTriggerByUser, which stores it in appState and moves the mark held in PlotPaint.
 */
#include "ui/plot_input.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "acquisition/acquisition_control.h"
#include "acquisition/app_state.h"
#include "acquisition/plan.h"
#include "plot/paint_plot_win.h"
#include "plot/plot_layout.h"
#include "scaling/nice_step.h"
#include "trigger/trigger_level.h"
#include "trigger/trigger_position.h"
#include "ui/plot_input_cursors.h"
#include "ui/window_dpi.h"

namespace {

// The mouse over the plot goes on to the dialog beneath, as over the
// disabled control it was: the readout and the menu are the dialog's.
LRESULT CALLBACK PassMouseToDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    // The dialog manager then leaves the arrow keys to the plot instead of moving the focus with
    // them.
    if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
    return DefSubclassProc(window, message, wParam, lParam);
}

POINT InPlot(HWND dialog, POINT point) {
    MapWindowPoints(dialog, appState.plotWindow, &point, 1);
    return point;
}

bool OverPlot(POINT inPlot) {
    RECT client;
    GetClientRect(appState.plotWindow, &client);
    return PtInRect(&client, inPlot) != FALSE;
}

// Once SetTriggerByUser has filled marksAsSet, that mark stands in for the frame's own. The
// reference points into paint, so a caller that goes on to write marksAsSet must copy it first.
const TriggerMark& ShownMark(const PlotPaint& paint) {
    return paint.marksAsSet.shown ? paint.marksAsSet.mark : paint.frame.mark;
}

int PlotDpi() { return WindowDpi(appState.plotWindow); }

// The picture's columns as the data area shows them, zoomed or whole: the
// crossing's column of the whole picture lies at its first scan.
std::int32_t ColumnX(const PlotPaint& paint, std::int32_t column) {
    const PlotFrame& frame = paint.frame;
    if (!paint.zoom.shown) return RoundToInt32(frame.xAxis.Map(static_cast<float>(column)));
    return RoundToInt32(XOfScan(paint.zoom.columns, appState.plotRect,
                                static_cast<double>(column) * frame.plan.decimation));
}

std::int32_t PositionAtPixel(const PlotPaint& paint, std::int32_t x) {
    const PlotFrame& frame = paint.frame;
    if (!paint.zoom.shown) return PositionAtX(frame.xAxis, appState.plotRect, x, frame.plan.columns);
    const PixelRect& area = appState.plotRect;
    // The right edge is exclusive: an area from 50 to 850 takes x from 50 to 849, and a pointer
    // dragged outside counts as the nearest pixel inside.
    const std::int32_t inside = std::clamp(x, area.left, area.right - 1);
    const double scan = ScanAtX(paint.zoom.columns, area, inside);
    return TriggerPercentAt(scan / frame.plan.decimation, frame.plan.columns);
}

MarkSpots SpotsOf(const PlotPaint& paint) {
    const TriggerMark& mark = ShownMark(paint);
    const TimePicture picture = ShownTimePicture(paint, appState.plotRect);
    const PixelRect& area = picture.area;
    const PlotLayout layout = PlotLayoutFor(PlotDpi());
    // A level off the axis still gets a mark that can be grabbed, at the area's edge: with the
    // bottom at 400 and a mark 11 wide, the row stops at 400 - 5 - 1 = 394.
    const int row = std::clamp(RoundToInt32(picture.yAxis.Map(mark.levelVolts)), area.top,
                               area.bottom - layout.triggerMarkWidth / 2 - 1);
    return MarkSpots{area, row, ColumnX(paint, mark.column), layout.triggerMarkLength, layout.triggerMarkWidth};
}

// Reads the settings afresh for every move and changes one field, so the others stay as last
// written. The level is read off the shown picture's axis but clamped to the range chosen now,
// which may differ from the picture's.
void Drag(POINT inPlot, PlotPaint& paint, MarkGrab dragged) {
    TriggerSettings settings = ReadTriggerSettings(appState.trigger);
    const TimePicture picture = ShownTimePicture(paint, appState.plotRect);
    if (dragged == MarkGrab::Level) {
        settings.levelVolts = ClampToRange(LevelAtRow(picture.yAxis, picture.area, inPlot.y), ChosenVoltsPerCount());
    } else {
        settings.positionPercent = PositionAtPixel(paint, inPlot.x);
    }
    SetTriggerByUser(paint, settings, true);
}

std::optional<LevelKey> LevelKeyOf(WPARAM key) {
    switch (key) {
        case VK_UP: return LevelKey::Up;
        case VK_DOWN: return LevelKey::Down;
        case VK_PRIOR: return LevelKey::PageUp;
        case VK_NEXT: return LevelKey::PageDown;
        default: return std::nullopt;
    }
}

}  // namespace

void StartPlotInput(HWND plot) {
    SetWindowLongPtrW(plot, GWL_STYLE, GetWindowLongPtrW(plot, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_TABSTOP));
    // The subclass is in place before the control is enabled, so it already answers the enabled
    // control's first hit test.
    SetWindowSubclass(plot, PassMouseToDialog, 0, 0);
    EnableWindow(plot, TRUE);
}

void OnPlotButtonDown(HWND dialog, POINT point, bool shift, PlotPaint& paint, PlotInput& input) {
    const POINT inPlot = InPlot(dialog, point);
    if (!OverPlot(inPlot)) return;
    SetFocus(appState.plotWindow);
    // The spectrum alone hides the time picture: no marks to grab, no span to pan.
    if (!ShownTimePicture(paint, appState.plotRect).shown) return;
    const bool markShown = ShownMark(paint).shown && paint.frame.plan.channelCount != 0;
    const MarkGrab grab = markShown ? MarkAt(SpotsOf(paint), inPlot.x, inPlot.y) : MarkGrab::None;
    if (grab == MarkGrab::None) {
        // The pan is tried only when no cursor was grabbed, so a press starts one drag at most.
        // Without a drag no capture is taken, and OnPlotButtonUp then releases none.
        const bool dragging = GrabCursor(inPlot, shift, paint, input.cursor) || BeginPan(input.pan, paint, inPlot.x);
        if (dragging) SetCapture(dialog);
        return;
    }
    input.dragged = grab;
    SetCapture(dialog);
    Drag(inPlot, paint, grab);
}

bool OnPlotMouseMove(HWND dialog, POINT point, PlotPaint& paint, PlotInput& input) {
    if (input.cursor != CursorGrab::None) {
        DragCursor(InPlot(dialog, point), paint, input.cursor);
        return true;
    }
    if (input.pan.active) {
        PanTo(input.pan, paint, InPlot(dialog, point).x);
        return true;
    }
    if (input.dragged == MarkGrab::None) return false;
    Drag(InPlot(dialog, point), paint, input.dragged);
    return true;
}

// Clears no state itself: ReleaseCapture makes Windows send WM_CAPTURECHANGED, and
// OnPlotCaptureLost does the clearing, so that a release and a capture taken by another window end
// the drag the same way.
void OnPlotButtonUp(PlotInput& input) {
    if (input.dragged != MarkGrab::None || input.cursor != CursorGrab::None || input.pan.active) ReleaseCapture();
}

void OnPlotCaptureLost(PlotPaint& paint, PlotInput& input) {
    input.dragged = MarkGrab::None;
    input.cursor = CursorGrab::None;
    input.pan.active = false;
    paint.marksAsSet.dragging = false;
}

bool TakePlotLevelKey(const MSG& message, PlotPaint& paint) {
    if (message.message != WM_KEYDOWN || GetFocus() != appState.plotWindow) return false;
    const std::optional<LevelKey> key = LevelKeyOf(message.wParam);
    if (!key) return false;
    // Before the first picture there is no axis to step on.
    if (paint.frame.plan.channelCount == 0) return true;
    TriggerSettings settings = ReadTriggerSettings(appState.trigger);
    settings.levelVolts = NudgedLevel(settings.levelVolts, paint.frame.yAxis.value.hi, *key, ChosenVoltsPerCount());
    SetTriggerByUser(paint, settings);
    return true;
}

void SetTriggerByUser(PlotPaint& paint, const TriggerSettings& settings, bool dragging) {
    WriteTriggerSettings(appState.trigger, settings);
    // The source's colour, and shown only where the picture triggered.
    TriggerMark mark = ShownMark(paint);
    const PlotPlan& plan = paint.frame.plan;
    // A plan without channels has no volts per count to place the level with, so the mark keeps
    // its old place and only the settings change.
    if (plan.channelCount > 0) {
        mark.levelVolts = static_cast<float>(LevelOnRange(settings.levelVolts, plan.voltsPerCount[0]).volts);
        mark.column = TriggerColumn(plan.columns, settings.positionPercent);
    }
    // A key pressed in the middle of a drag comes here with dragging false; the flag already set
    // is kept until OnPlotCaptureLost clears it.
    paint.marksAsSet = MarksAsSet{true, dragging || paint.marksAsSet.dragging, mark};
    InvalidatePlot(false);
}

float ChosenVoltsPerCount() { return VoltsPerCountFor(appState.rangeCode); }
