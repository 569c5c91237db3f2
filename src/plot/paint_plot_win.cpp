// The plot control's picture: margins, black data area, axes and traces,
// drawn off-screen and copied to the control in one block transfer.
#include <windows.h>
#include <gdiplus.h>

#include "plot/axis_layout.h"
#include "plot/cursor_drawing_win.h"
#include "plot/frame_refit.h"
#include "plot/gdi_holders_win.h"
#include "plot/measurement_table.h"
#include "plot/paint_plot_win.h"
#include "plot/top_down_bitmap_win.h"
#include "plot/plot_layout.h"
#include "plot/spectrum_drawing_win.h"
#include "plot/spectrum_view.h"
#include "plot/trigger_mark_win.h"

namespace gdip = Gdiplus::DllExports;

namespace {

// Whether paints draw the record's frame as it is.
bool Frozen(const PlotPaint& paint) { return paint.held || paint.kept; }

// The drawing objects of list entry i: those of its physical channel.
const ChannelDrawingObjects& DrawingOf(const PlotPaint& paint, const PlotPlan& plan, int i) {
    return paint.drawing[plan.channels[i]];
}

// Where the time picture is drawn: from the whole data area, where its
// points lie, onto the area it is shown in, row for row when the two are
// the same.
struct TimeFit {
    PixelRect from;
    PixelRect to;
    bool Same() const { return from.top == to.top && from.bottom == to.bottom; }
    // The rows' scale, top row onto top row and bottom onto bottom.
    float Scale() const {
        return static_cast<float>(to.bottom - 1 - to.top) / static_cast<float>(from.bottom - 1 - from.top);
    }
};

// The traces' points through the fit; nothing when it maps row for row.
void FitPoints(GpGraphics* graphics, const TimeFit& fit) {
    if (fit.Same()) return;
    const float scale = fit.Scale();
    gdip::GdipScaleWorldTransform(graphics, 1.0f, scale, Gdiplus::MatrixOrderAppend);
    gdip::GdipTranslateWorldTransform(graphics, 0.0f, static_cast<float>(fit.to.top) - scale * fit.from.top,
                                      Gdiplus::MatrixOrderAppend);
}

// The value axis as the time picture shows it: mapped onto the area shown.
Axis ShownValueAxis(const Axis& yAxis, const TimeFit& fit) {
    if (fit.Same()) return yAxis;
    Axis shown = yAxis;
    shown.pixel.Set(static_cast<float>(fit.to.bottom - 1), static_cast<float>(fit.to.top));
    shown.UpdateMap();
    return shown;
}

// All envelopes, then all bands over them; within a layer the channel
// list's order, so a higher channel lies above.
void DrawFills(GpGraphics* graphics, const PlotPaint& paint, const PlotFrame& frame) {
    const PlotPlan& plan = frame.plan;
    if (plan.decimation <= 1) return;
    for (int i = 0; i < plan.channelCount; ++i) frame.traces[i].DrawEnvelope(graphics, DrawingOf(paint, plan, i));
    for (int i = 0; i < plan.channelCount; ++i) frame.traces[i].DrawBand(graphics, DrawingOf(paint, plan, i));
}

// Samples this far apart or more are marked by a dot each.
constexpr double kDottedSampleSpacing = 4.0;

// A zoomed picture whose columns hold one scan each draws its samples.
bool DrawsSamples(const PlotPaint& paint, const PlotFrame& frame) {
    return paint.zoom.shown && frame.plan.decimation == 1;
}

// The mean lines, on top of all fills; samples drawn far enough apart get
// their dots over the lines. The graphics object maps the rows through
// the fit.
void DrawMeans(GpGraphics* graphics, const PlotPaint& paint, const PlotFrame& frame, const TimeFit& fit,
               const PlotLayout& layout) {
    const PlotPlan& plan = frame.plan;
    for (int i = 0; i < plan.channelCount; ++i) frame.traces[i].DrawMean(graphics, DrawingOf(paint, plan, i));
    if (!DrawsSamples(paint, frame) || plan.columns < 2) return;
    const double spacing = frame.xAxis.map.factor;
    if (!(spacing >= kDottedSampleSpacing)) return;
    // The dots at the data area's edges stay inside it, as the lines do.
    const Range& columns = frame.xAxis.pixel;
    const Range& rows = frame.yAxis.pixel;  // bottom row first
    gdip::GdipSetClipRectI(graphics, static_cast<INT>(columns.lo), static_cast<INT>(rows.hi),
                           static_cast<INT>(columns.Span()) + 1, static_cast<INT>(rows.lo - rows.hi) + 1,
                           Gdiplus::CombineModeReplace);
    for (int i = 0; i < plan.channelCount; ++i)
        DrawSampleDots(graphics, frame.traces[i], DrawingOf(paint, plan, i), static_cast<float>(layout.sampleDotSize),
                       fit.Same() ? 1.0f : fit.Scale());
    gdip::GdipResetClip(graphics);
}

// A graphics object of the drawing library on a device context, for one
// paint; null when it cannot be made.
struct DcGraphics {
    GpGraphics* graphics = nullptr;
    explicit DcGraphics(HDC dc) {
        if (gdip::GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) graphics = nullptr;
    }
    ~DcGraphics() {
        if (graphics) gdip::GdipDeleteGraphics(graphics);
    }
    DcGraphics(const DcGraphics&) = delete;
    DcGraphics& operator=(const DcGraphics&) = delete;
};

void DeleteLineRows(LineRows& lineRows) {
    if (lineRows.bitmap) DeleteObject(lineRows.bitmap);
    lineRows = LineRows{};
}

bool PrepareLineRows(LineRows& lineRows, HDC compatibleWith, int width, int height) {
    if (lineRows.bitmap && lineRows.width == width && lineRows.height == height) return true;
    DeleteLineRows(lineRows);
    BITMAPINFO info = TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(compatibleWith, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    if (!bits) {
        DeleteObject(bitmap);
        return false;
    }
    lineRows = LineRows{bitmap, static_cast<BYTE*>(bits), width, height};
    return true;
}

// What a paint draws, and where: the time picture fitted to its area, the
// spectrum in its own, or both.
struct Pictures {
    bool time;
    bool spectrum;
    TimeFit fit;
    PixelRect spectrumArea;
};

// The lines, on top of all fills: the time picture's mean lines through
// its fit, the spectrum's lines as they are.
void DrawLines(GpGraphics* graphics, PlotPaint& paint, const PlotFrame& frame, const Pictures& pictures,
               const PlotLayout& layout) {
    if (pictures.time) {
        FitPoints(graphics, pictures.fit);
        DrawMeans(graphics, paint, frame, pictures.fit, layout);
        gdip::GdipResetWorldTransform(graphics);
    }
    if (pictures.spectrum) DrawSpectrumLines(graphics, paint.spectrum, paint.drawing, pictures.spectrumArea);
}

// The lines on the rows of lineRows, which hold the picture so far.
void DrawLinesOnRows(PlotPaint& paint, const PlotFrame& frame, const Pictures& pictures, const PlotLayout& layout) {
    const LineRows& lineRows = paint.lineRows;
    // GDI may still hold the copy of the picture in its batch.
    GdiFlush();
    Gdiplus::GpBitmap* pixels = nullptr;
    if (gdip::GdipCreateBitmapFromScan0(lineRows.width, lineRows.height, 4 * lineRows.width, PixelFormat32bppRGB,
                                        lineRows.bits, &pixels) != Gdiplus::Ok)
        return;
    GpGraphics* graphics = nullptr;
    if (gdip::GdipGetImageGraphicsContext(pixels, &graphics) == Gdiplus::Ok) {
        DrawLines(graphics, paint, frame, pictures, layout);
        gdip::GdipDeleteGraphics(graphics);
    }
    gdip::GdipDisposeImage(pixels);
}

RECT RectOf(const PixelRect& area) { return RECT{area.left, area.top, area.right, area.bottom}; }

// Margins in the button face, the data areas black: one picture's, or the
// time picture's and the spectrum's, which are then the same.
void DrawBackground(HDC dc, const RECT& client, const ViewAreas& areas) {
    const RECT time = RectOf(areas.time);
    const RECT spectrum = RectOf(areas.spectrum);
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, time.left, time.top, time.right, time.bottom);
    ExcludeClipRect(dc, spectrum.left, spectrum.top, spectrum.right, spectrum.bottom);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, &time, black);
    FillRect(dc, &spectrum, black);
}

// The DIB section of the mean lines, selected into a memory context of its
// own for one paint; no context when it cannot be had, or is not wanted.
struct RowsDc {
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
    RowsDc(LineRows& lineRows, HDC target, const RECT& client) {
        if (!target || !PrepareLineRows(lineRows, target, client.right, client.bottom)) return;
        dc = CreateCompatibleDC(target);
        if (dc) previous = SelectObject(dc, lineRows.bitmap);
    }
    ~RowsDc() {
        if (!dc) return;
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    RowsDc(const RowsDc&) = delete;
    RowsDc& operator=(const RowsDc&) = delete;
};

// The trigger's status line, and the zoom's span while zoomed, clear of
// the measurements table's box.
void DrawStatus(HDC dc, const PlotPaint& paint, const PlotFrame& frame, HDC target, const PixelRect& plotRect,
                const PixelRect& tableBox, const PlotLayout& layout) {
    const ReadoutLine trigger = TriggerStatusText(paint.trigger, frame, paint.held, paint.kept);
    const ReadoutLine zoom = paint.zoom.shown
                                 ? ZoomStatusText(paint.zoom.zoom.factor, paint.zoom.span, frame.plan.actualRate)
                                 : ReadoutLine{};
    DrawTriggerStatus(dc, static_cast<HFONT>(GetCurrentObject(target, OBJ_FONT)), JoinedStatus(trigger, zoom),
                      plotRect, tableBox, layout);
}

// The trigger's mark to draw: where the user has just put it, or the
// frame's; on the span's columns while zoomed.
TriggerMark MarkToDraw(const PlotPaint& paint, const PlotFrame& frame) {
    if (!paint.marksAsSet.shown) return frame.mark;
    if (!paint.zoom.shown) return paint.marksAsSet.mark;
    return MarkOnSpan(paint.marksAsSet.mark, paint.frame.plan.decimation, paint.zoom.columns);
}

// The time that the time axis spans, whose unit the cursors' times take.
double ShownSeconds(const PlotPaint& paint, const PlotFrame& frame) {
    const std::int32_t scans = paint.zoom.shown ? paint.zoom.span.count : frame.plan.scansPerHalf;
    return scans / frame.plan.actualRate;
}

// What goes over the traces, on whichever context holds the finished
// picture: the trigger's mark, the cursors, the measurements table if it is
// shown, and the status line, in the plot control's font.
void DrawOverTraces(HDC dc, const PlotPaint& paint, const PlotFrame& frame, const Axis& yAxis, HDC target,
                    const PixelRect& plotRect, const PlotLayout& layout) {
    DrawTriggerMark(dc, MarkToDraw(paint, frame), frame.xAxis, yAxis, plotRect, layout);
    const auto font = static_cast<HFONT>(GetCurrentObject(target, OBJ_FONT));
    DrawCursors(dc, font, paint.cursors, paint.cursorPicture, frame, yAxis, ShownSeconds(paint, frame), plotRect,
                layout);
    PixelRect tableBox = {};
    if (paint.measurementsShown)
        tableBox = DrawMeasurementTable(dc, font, frame, MeasuredOf(paint, frame), plotRect, layout);
    DrawStatus(dc, paint, frame, target, plotRect, tableBox, layout);
}

// Axes and traces on the memory context, which holds the back buffer, and
// the copy to the target. With the lines on a DIB section's rows, the
// picture is copied there before the lines and reaches the target from
// there: under Wine a graphics object on a device context strokes each line
// segment as a GDI path, several times slower than its own drawing on a
// bitmap's rows, while it blends the fills through GDI faster than on rows.
// The spectrum's lines go on the rows with the mean lines. The trigger's
// mark, the measurements table and the status line go on top of
// everything, over the time picture, or the status line alone over the
// spectrum shown alone.
void PaintPictures(PlotPaint& paint, const PlotFrame& frame, HDC memory, HDC target, PlotGeometry geometry,
                   const Pictures& pictures, const PlotLayout& layout, BackBuffer form) {
    const PlotPlan& plan = frame.plan;
    const PixelRect& plotRect = pictures.fit.to;
    const ClientSize& client = geometry.client;
    const Axis yAxis = ShownValueAxis(frame.yAxis, pictures.fit);
    if (pictures.time) {
        yAxis.DrawValueAxis(memory, plotRect, layout);
        if (paint.zoom.shown) {
            DrawTimeAxisTicks(memory, SpanTimeAxisTicksOf(paint.zoom.columns, plotRect, layout, plan.actualRate),
                              client.width);
        } else {
            frame.xAxis.DrawTimeAxis(memory, plotRect, layout, plan.scansPerHalf, plan.actualRate, client.width);
        }
    }
    if (pictures.spectrum) DrawSpectrumAxes(memory, paint.spectrum, pictures.spectrumArea, layout, client.width);

    const RECT clientRect = {0, 0, client.width, client.height};
    const RowsDc rows(paint.lineRows, form == BackBuffer::DibSection ? target : nullptr, clientRect);
    {
        const DcGraphics onBackBuffer(memory);
        if (onBackBuffer.graphics) {
            if (pictures.time) {
                FitPoints(onBackBuffer.graphics, pictures.fit);
                DrawFills(onBackBuffer.graphics, paint, frame);
                gdip::GdipResetWorldTransform(onBackBuffer.graphics);
            }
            if (!rows.dc) DrawLines(onBackBuffer.graphics, paint, frame, pictures, layout);
        }
    }
    HDC finished = memory;
    if (rows.dc) {
        BitBlt(rows.dc, 0, 0, client.width, client.height, memory, 0, 0, SRCCOPY);
        DrawLinesOnRows(paint, frame, pictures, layout);
        finished = rows.dc;
    }
    // Over the spectrum, its figures' table; the status line goes over the
    // time picture where that is shown, else clear of the figures.
    PixelRect figureBox = {};
    if (pictures.spectrum && paint.measurementsShown) {
        const SpectrumPass& spectrum = paint.spectrum;
        figureBox = DrawFigureTable(finished, static_cast<HFONT>(GetCurrentObject(target, OBJ_FONT)), spectrum.figures,
                                    spectrum.channels, HasSpectrum(spectrum) ? spectrum.channelCount : 0,
                                    pictures.spectrumArea, layout);
    }
    if (pictures.time) {
        DrawOverTraces(finished, paint, frame, yAxis, target, plotRect, layout);
    } else {
        DrawStatus(finished, paint, frame, target, pictures.spectrumArea, figureBox, layout);
    }
    BitBlt(target, 0, 0, client.width, client.height, finished, 0, 0, SRCCOPY);
}

PlotLayout LayoutFor(const PlotGeometry& geometry, HDC target) {
    return PlotLayoutFor(geometry.dpi != 0 ? geometry.dpi : GetDeviceCaps(target, LOGPIXELSY));
}

}  // namespace

ShownSpan ScansOfInterest(const PlotPaint& paint, const PlotFrame& frame) {
    if (!paint.cursors.TimeOn()) return SpanUnderZoom(paint.zoom, frame);
    const ScanSpan between = ScansBetween(paint.cursors, frame.plan.actualRate, frame.scans.scanCount);
    return ShownSpan{between.first, between.count};
}

void PaintPlot(PlotPaint& paint, FrameExchange& exchange, PlotGeometry geometry, DeviceContext target) {
    FrameToPaint(paint, exchange);
    RefitFrame(paint.frame, geometry.dataArea);
    // Without the memory for a new length the spectrum shows nothing; the
    // next frame tries again.
    UpdateSpectrum(paint.spectrum, paint.frame, ScansOfInterest(paint, paint.frame));
    if (paint.spectrum.levelAxisMoved) {
        paint.spectrum.levelAxisMoved = false;
        // This paint may cover the data area alone; the next covers the labels.
        if (HWND control = WindowFromDC(target)) InvalidateRect(control, nullptr, FALSE);
    }
    PaintFrame(paint, paint.frame, geometry, target, LayoutFor(geometry, target), BackBuffer::DibSection);
}

void RepaintShownFrame(PlotPaint& paint, PlotGeometry geometry, DeviceContext target) {
    RefitFrame(paint.frame, geometry.dataArea);
    PaintFrame(paint, paint.frame, geometry, target, LayoutFor(geometry, target), BackBuffer::DibSection);
}

const PlotFrame& ShownFrame(const PlotPaint& paint) { return paint.zoom.shown ? paint.zoom.frame : paint.frame; }

TimePicture ShownTimePicture(const PlotPaint& paint, const PixelRect& dataArea) {
    const PlotView view = paint.spectrum.settings.view;
    const PixelRect& painted = paint.areas.time;
    const bool split = view == PlotView::TimeAndSpectrum && painted.bottom > painted.top;
    const PixelRect area = split ? painted : dataArea;
    return TimePicture{ShowsTime(view), area, ShownValueAxis(paint.frame.yAxis, TimeFit{dataArea, area})};
}

const PlotFrame& FrameToPaint(PlotPaint& paint, FrameExchange& exchange) {
    // Published with every start and stop, the frame's channel count is the
    // block's whenever nothing is held or kept.
    if (!Frozen(paint)) {
        TakeFrame(exchange, paint.frame);
        if (!paint.marksAsSet.dragging) paint.marksAsSet.shown = false;
    }
    return paint.frame;
}

void PaintFrame(PlotPaint& paint, const PlotFrame& frame, PlotGeometry geometry, DeviceContext target,
                const PlotLayout& layout, BackBuffer form) {
    const RECT client = {0, 0, geometry.client.width, geometry.client.height};
    if (paint.backBitmap && (paint.backWidth != client.right || paint.backHeight != client.bottom)) {
        DeleteObject(paint.backBitmap);
        paint.backBitmap = nullptr;
    }
    if (!paint.backBitmap) {
        paint.backBitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
        paint.backWidth = client.right;
        paint.backHeight = client.bottom;
    }
    // Without a back buffer the control keeps what it shows; the next paint
    // tries again.
    if (!paint.backBitmap) return;

    MemoryDc memory(target);
    if (!memory.dc) return;
    Selection font(memory.dc, GetCurrentObject(target, OBJ_FONT));
    SetBkColor(memory.dc, GetBkColor(target));
    Selection bitmap(memory.dc, paint.backBitmap);

    const PlotView view = paint.spectrum.settings.view;
    const ViewAreas areas = ViewAreasOf(view, geometry.dataArea, layout);
    paint.areas = areas;
    DrawBackground(memory.dc, client, areas);
    // The zoomed span's points lie on the whole data area, as the frame's do.
    const PlotFrame& shown = ZoomedFrameOf(paint.zoom, frame, geometry.dataArea);
    // From the whole picture's scans, which the zoomed frame does not hold,
    // in the columns that this paint shows.
    const SpanColumns columns = paint.zoom.shown ? paint.zoom.columns : ColumnsUnderZoom(paint.zoom, frame);
    ReadCursorPicture(paint.cursors, frame, columns, paint.cursorPicture);
    if (frame.plan.channelCount != 0) {
        const Pictures pictures = {ShowsTime(view), ShowsSpectrum(view), TimeFit{geometry.dataArea, areas.time},
                                   areas.spectrum};
        PaintPictures(paint, shown, memory.dc, target, geometry, pictures, layout, form);
        return;
    }
    DrawStatus(memory.dc, paint, frame, target, ShowsTime(view) ? areas.time : areas.spectrum, PixelRect{}, layout);
    BitBlt(target, 0, 0, client.right, client.bottom, memory.dc, 0, 0, SRCCOPY);
}

MeasuredScans MeasuredOf(const PlotPaint& paint, const PlotFrame& frame) {
    if (paint.cursorPicture.measuredBetween) return MeasuredScans{paint.cursorPicture.between, L"A\u2013B"};
    // Zoomed, the table still measures the whole picture, and says so.
    return MeasuredScans{frame.measurements, paint.zoom.shown ? kWholePictureHead : L""};
}

void MakeDrawingObjects(PlotPaint& paint) {
    for (std::uint16_t channel = 0; channel < kMaxChannels; ++channel)
        paint.drawing[channel] = MakeChannelDrawingObjects(channel);
}

void DeleteDrawingObjects(PlotPaint& paint) {
    for (ChannelDrawingObjects& objects : paint.drawing) DeleteChannelDrawingObjects(objects);
}

void ReleaseShownFrame(PlotPaint& paint) {
    paint.held = false;
    paint.kept = false;
    DropScans(paint.frame.scans);
}

void ReleasePlotPaint(PlotPaint& paint) {
    ReleaseShownFrame(paint);
    if (paint.backBitmap) DeleteObject(paint.backBitmap);
    paint.backBitmap = nullptr;
    DeleteLineRows(paint.lineRows);
    for (ChannelTrace& trace : paint.frame.traces) trace.FreePoints();
}

void HoldFrame(PlotPaint& paint, FrameExchange& exchange, bool hold) {
    if (hold && !paint.kept) TakeFrame(exchange, paint.frame);
    paint.held = hold;
}

void KeepFrame(PlotPaint& paint) { paint.kept = true; }

void EndKeptFrame(PlotPaint& paint) { paint.kept = false; }
