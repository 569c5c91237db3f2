/*
 * Carries wheel, key, double-click and drag messages to the zoom kept in the paint state. Handlers
 * check that the input belongs to the plot, find the scan to zoom about where one is needed, let
 * the plain rules compute the next zoom, and store it through SetZoom, which repaints only on a
 * change. A pan goes through BeginPan first, whose record of the starting zoom and columns PanTo
 * measures every move against.
 */
#include "ui/plot_input_zoom.h"

#include <windowsx.h>

#include "acquisition/acquisition_control.h"
#include "acquisition/app_state.h"
#include "plot/paint_plot_win.h"
#include "trigger/trigger_position.h"
#include "trigger/trigger_settings.h"
#include "ui/plot_input_rules.h"

namespace {

bool InDataArea(POINT inPlot) { return Contains(appState.plotRect, inPlot.x, inPlot.y); }

// Before the first picture there is nothing to zoom.
bool HasPicture(const PlotPaint& paint) {
    return paint.frame.plan.channelCount != 0 && paint.frame.plan.scansPerHalf > 0;
}

// Every change of the span changes the time axis's labels beside the data
// area as well.
void SetZoom(PlotPaint& paint, const TimeZoom& zoom) {
    const TimeZoom before = paint.zoom.zoom;
    paint.zoom.zoom = zoom;
    // A pan already stopped at the picture's edge gives the same zoom again and costs no repaint.
    if (zoom.factor != before.factor || zoom.offset != before.offset) InvalidatePlot(true);
}

// The picture's scan at pixel x of the plot control, as last shown.
double ScanAtPixel(const PlotPaint& paint, std::int32_t x) {
    return ScanAtX(ColumnsUnderZoom(paint.zoom, paint.frame), appState.plotRect, x);
}

// + and - zoom about the trigger point while the trigger is on, so that
// the triggered edge stays where it is; about the data area's centre
// otherwise.
double KeysZoomAbout(const PlotPaint& paint) {
    const TriggerSettings settings = ReadTriggerSettings(appState.trigger);
    const PlotPlan& plan = paint.frame.plan;
    // The column is counted in the whole picture, not in the zoomed span, so times the decimation
    // it is a scan of the picture: column 250 at 4 scans a column is scan 1000.
    if (settings.IsOn()) return static_cast<double>(TriggerColumn(plan.columns, settings.positionPercent)) * plan.decimation;
    const PixelRect& area = appState.plotRect;
    // The right edge is exclusive: an area from 50 to 551 has its centre at (50 + 550) / 2 = 300.
    return ScanAtPixel(paint, (area.left + area.right - 1) / 2);
}

bool ZoomKeyOf(const MSG& message, ZoomKey& key) {
    // Read as typed characters, so that the keyboard's layout and Shift are already applied; the
    // arrows and Home type no character and are read as key presses below.
    if (message.message == WM_CHAR && (message.wParam == L'+' || message.wParam == L'-')) {
        key = message.wParam == L'+' ? ZoomKey::In : ZoomKey::Out;
        return true;
    }
    if (message.message != WM_KEYDOWN) return false;
    switch (message.wParam) {
        case VK_LEFT: key = ZoomKey::Earlier; return true;
        case VK_RIGHT: key = ZoomKey::Later; return true;
        case VK_HOME: key = ZoomKey::Whole; return true;
        default: return false;
    }
}

}  // namespace

bool OnPlotWheel(WPARAM wParam, LPARAM screenPoint, PlotPaint& paint) {
    // The wheel's point is in screen coordinates, which can be negative with several monitors, so
    // it is read as signed.
    POINT inPlot = {GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(appState.plotWindow, &inPlot);
    if (!InDataArea(inPlot)) return false;
    // Still reported as taken: the wheel was over the data area, though there is nothing to zoom.
    if (!HasPicture(paint)) return true;
    // Read before the zoom changes, while the pointer's pixel still stands for the scan shown
    // under it.
    const double about = ScanAtPixel(paint, inPlot.x);
    SetZoom(paint, ZoomAfterWheel(paint.zoom.zoom, ZoomPictureOf(paint.frame), GET_WHEEL_DELTA_WPARAM(wParam), about));
    return true;
}

void OnPlotDoubleClick(HWND dialog, POINT point, PlotPaint& paint) {
    MapWindowPoints(dialog, appState.plotWindow, &point, 1);
    if (InDataArea(point)) SetZoom(paint, TimeZoom{});
}

bool TakePlotZoomKey(const MSG& message, PlotPaint& paint) {
    if (GetFocus() != appState.plotWindow) return false;
    ZoomKey key = ZoomKey::Whole;
    if (!ZoomKeyOf(message, key)) return false;
    if (!HasPicture(paint)) return true;
    // Only + and - use this scan; panning and Home ignore it.
    const double about = key == ZoomKey::In || key == ZoomKey::Out ? KeysZoomAbout(paint) : 0.0;
    SetZoom(paint, ZoomAfterKey(paint.zoom.zoom, ZoomPictureOf(paint.frame), key, about));
    return true;
}

bool BeginPan(PanDrag& drag, const PlotPaint& paint, std::int32_t x) {
    // Cleared first, so that a refused press leaves no older drag active and PanTo ignores the
    // moves that follow.
    drag = PanDrag{};
    if (!HasPicture(paint) || !Zoomed(paint.zoom.zoom)) return false;
    drag = PanDrag{true, x, paint.zoom.zoom, ColumnsUnderZoom(paint.zoom, paint.frame)};
    return true;
}

void PanTo(const PanDrag& drag, PlotPaint& paint, std::int32_t x) {
    // The picture is tested again, since the frame is read afresh at each move and not kept in the
    // drag.
    if (!drag.active || !HasPicture(paint)) return;
    SetZoom(paint, ZoomAfterDrag(drag.from, ZoomPictureOf(paint.frame), drag.columns, appState.plotRect, drag.fromX, x));
}

// Goes round SetZoom and so asks for no repaint; a caller that wants the change seen at once must
// invalidate the plot itself, labels included, as the menu's zoom-out does.
void ShowWholePicture(PlotPaint& paint) { paint.zoom.zoom = TimeZoom{}; }
