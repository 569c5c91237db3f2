/*
 * Turns mouse points and keys into cursor values kept in the paint state, seconds for the time
 * cursors and volts for the voltage ones. Pixels are converted through the zoom's columns and the
 * time picture's axis, the same ones that give the cursors' spots, so that a press and a drag
 * agree with what is drawn. A press picks a cursor and hands it back through `grabbed`, and the
 * caller passes that to each later drag. A drag, an arrow step and a change of mode write the new
 * value first and then ask for a repaint.
 */
#include "ui/plot_input_cursors.h"

#include "acquisition/acquisition_control.h"
#include "acquisition/app_state.h"
#include "plot/paint_plot_win.h"
#include "scaling/nice_step.h"
#include "ui/plot_input_rules.h"

namespace {

// The picture's scans; a frame published without them still spans its plan's.
std::int32_t ScanCount(const PlotFrame& frame) {
    return frame.scans.Empty() ? frame.plan.scansPerHalf : frame.scans.scanCount;
}

// The cursors are drawn in the columns that the last paint showed.
CursorSpots SpotsOf(const PlotPaint& paint) {
    const PlotFrame& frame = paint.frame;
    const Cursors& cursors = paint.cursors;
    const SpanColumns shown = ColumnsUnderZoom(paint.zoom, frame);
    const TimePicture picture = ShownTimePicture(paint, appState.plotRect);
    CursorSpots spots = {};
    for (int c = 0; c < kTimeCursors; ++c) {
        // Rounded to whole pixels, since the mouse's point that they are compared with is whole
        // pixels too.
        spots.timeX[c] = RoundToInt32(CursorX(cursors.seconds[c], frame.plan.actualRate, shown, appState.plotRect));
        spots.voltRow[c] = RoundToInt32(picture.yAxis.Map(static_cast<float>(cursors.volts[c])));
    }
    // The rows above are filled in either way; this flag alone tells whether the voltage cursors
    // are on.
    spots.voltsShown = cursors.VoltageOn();
    return spots;
}

bool IsTimeGrab(CursorGrab grab) { return grab == CursorGrab::A || grab == CursorGrab::B; }

}  // namespace

bool GrabCursor(POINT inPlot, bool shift, PlotPaint& paint, CursorGrab& grabbed) {
    // On false `grabbed` keeps its old value, and the press is free for another use.
    if (!paint.cursors.TimeOn() || paint.frame.plan.channelCount == 0 ||
        !Contains(ShownTimePicture(paint, appState.plotRect).area, inPlot.x, inPlot.y))
        return false;
    grabbed = CursorAt(SpotsOf(paint), inPlot.x, inPlot.y, shift);
    // Grabbing a voltage cursor leaves the keyboard's hold on the time cursor that had it.
    if (IsTimeGrab(grabbed)) paint.cursors.held = grabbed == CursorGrab::A ? TimeCursor::A : TimeCursor::B;
    // The press counts as the first move: the cursor jumps to the pointer at once, which is also
    // how one is placed away from its old spot.
    DragCursor(inPlot, paint, grabbed);
    return true;
}

void DragCursor(POINT inPlot, PlotPaint& paint, CursorGrab grabbed) {
    const PlotFrame& frame = paint.frame;
    Cursors& cursors = paint.cursors;
    if (IsTimeGrab(grabbed)) {
        cursors.seconds[grabbed == CursorGrab::A ? 0 : 1] = CursorSecondsAtX(
            inPlot.x, frame.plan.actualRate, ColumnsUnderZoom(paint.zoom, frame), appState.plotRect, ScanCount(frame));
    } else if (grabbed != CursorGrab::None) {
        // LevelAtRow clamps the row to the area, so a drag beyond the top or bottom leaves the
        // cursor at the edge's voltage.
        const TimePicture picture = ShownTimePicture(paint, appState.plotRect);
        cursors.volts[grabbed == CursorGrab::V1 ? 0 : 1] = LevelAtRow(picture.yAxis, picture.area, inPlot.y);
    }
    InvalidatePlot(false);
}

bool TakePlotCursorKey(const MSG& message, PlotPaint& paint) {
    Cursors& cursors = paint.cursors;
    // False leaves the key to others; without the focus test, Tab and the arrows would be taken
    // from the dialog's other controls.
    if (message.message != WM_KEYDOWN || !cursors.TimeOn() || GetFocus() != appState.plotWindow) return false;
    const PlotFrame& frame = paint.frame;
    switch (message.wParam) {
        case VK_TAB:
            cursors.held = cursors.held == TimeCursor::A ? TimeCursor::B : TimeCursor::A;
            return true;
        // TakePlotZoomKey takes the same two arrows to pan, so whichever of the two functions is
        // asked first gets them while the time cursors are on.
        case VK_LEFT:
        case VK_RIGHT:
            cursors.Held() = CursorSecondsStepped(cursors.Held(), message.wParam == VK_RIGHT ? +1 : -1,
                                                  frame.plan.actualRate, ColumnsUnderZoom(paint.zoom, frame),
                                                  ScanCount(frame));
            InvalidatePlot(false);
            return true;
        default: return false;
    }
}

void SetCursorMode(PlotPaint& paint, CursorMode mode) {
    const PlotFrame& frame = paint.frame;
    const SpanColumns shown = ColumnsUnderZoom(paint.zoom, frame);
    const double rate = frame.plan.actualRate;
    // Before the first picture, the span that a picture will show.
    const double from = rate > 0.0 ? shown.first / rate : 0.0;
    // Columns times scans per column: 500 columns at a decimation of 4 span 2000 scans, so from
    // scan 1000 at 1000 scans a second the span runs from 1.0 s to 3.0 s.
    const double shownScans = static_cast<double>(shown.columns) * shown.decimation;
    const double to = rate > 0.0 ? (shown.first + shownScans) / rate : appState.windowSeconds;
    paint.cursors = CursorsInMode(paint.cursors, mode, from, to, frame.yAxis.value.hi);
    InvalidatePlot(false);
}
