// The plot control's picture: margins, black data area, axes and traces,
// drawn off-screen and copied to the control in one block transfer.
#include <windows.h>
#include <gdiplus.h>

#include "acquisition/app_state.h"
#include "plot/gdi_holders_win.h"
#include "plot/measurement_table.h"
#include "plot/paint_plot_win.h"
#include "plot/top_down_bitmap_win.h"
#include "plot/plot_layout.h"
#include "plot/trigger_mark_win.h"

namespace gdip = Gdiplus::DllExports;

namespace {

// The program's one record: its back buffer lives to the end of the process.
PlotPaint programPaint;

// Whether paints draw the record's frame as it is.
bool Frozen(const PlotPaint& paint) { return paint.held || paint.kept; }

// The drawing objects of a frame that paints keep drawing.
void GiveDrawingObjects(PlotFrame& frame) {
    for (int i = 0; i < frame.plan.channelCount; ++i) frame.traces[i].SetColour(frame.plan.channels[i]);
}

// The one place where they go: once the frame is neither held nor kept.
void ReleaseUnlessFrozen(PlotPaint& paint) {
    if (Frozen(paint)) return;
    for (ChannelTrace& trace : paint.frame.traces) trace.ReleaseDrawingObjects();
}

// Ends the hold and the kept picture.
void Thaw(PlotPaint& paint) {
    paint.held = false;
    paint.kept = false;
    ReleaseUnlessFrozen(paint);
}

// The frame's traces hold points only; for the time of one paint they use
// the pens and brushes of the dialog thread's traces, which own them. A held
// or kept frame's traces have their own and borrow nothing.
struct BorrowedDrawingObjects {
    ChannelTrace& borrower;
    bool borrowing;
    BorrowedDrawingObjects(const ChannelTrace& owner, ChannelTrace& borrower, bool borrowing)
        : borrower(borrower), borrowing(borrowing) {
        if (!borrowing) return;
        borrower.pen = owner.pen;
        borrower.envelopeBrush = owner.envelopeBrush;
        borrower.bandBrush = owner.bandBrush;
    }
    ~BorrowedDrawingObjects() {
        if (!borrowing) return;
        borrower.pen = nullptr;
        borrower.envelopeBrush = nullptr;
        borrower.bandBrush = nullptr;
    }
    BorrowedDrawingObjects(const BorrowedDrawingObjects&) = delete;
    BorrowedDrawingObjects& operator=(const BorrowedDrawingObjects&) = delete;
};

// All envelopes, then all bands over them; within a layer the channel
// list's order, so a higher channel lies above.
void DrawFills(GpGraphics* graphics, const ChannelTrace* traces, int channelCount, int decimation) {
    if (decimation <= 1) return;
    for (int i = 0; i < channelCount; ++i) traces[i].DrawEnvelope(graphics);
    for (int i = 0; i < channelCount; ++i) traces[i].DrawBand(graphics);
}

// The mean lines, on top of all fills.
void DrawMeans(GpGraphics* graphics, const ChannelTrace* traces, int channelCount) {
    for (int i = 0; i < channelCount; ++i) traces[i].DrawMean(graphics);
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

// The mean lines on the rows of lineRows, which hold the picture so far.
void DrawMeansOnRows(const LineRows& lineRows, const ChannelTrace* traces, int channelCount) {
    // GDI may still hold the copy of the picture in its batch.
    GdiFlush();
    Gdiplus::GpBitmap* pixels = nullptr;
    if (gdip::GdipCreateBitmapFromScan0(lineRows.width, lineRows.height, 4 * lineRows.width, PixelFormat32bppRGB,
                                        lineRows.bits, &pixels) != Gdiplus::Ok)
        return;
    GpGraphics* graphics = nullptr;
    if (gdip::GdipGetImageGraphicsContext(pixels, &graphics) == Gdiplus::Ok) {
        DrawMeans(graphics, traces, channelCount);
        gdip::GdipDeleteGraphics(graphics);
    }
    gdip::GdipDisposeImage(pixels);
}

// Margins in the button face, the data area black.
void DrawBackground(HDC dc, const RECT& client, const RECT& dataArea) {
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, dataArea.left, dataArea.top, dataArea.right, dataArea.bottom);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
    FillRect(dc, &dataArea, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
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

// What goes over the traces, on whichever context holds the finished
// picture: the trigger's mark, then the measurements table if it is shown,
// in the plot control's font.
void DrawOverTraces(HDC dc, const PlotPaint& paint, HDC target, const PixelRect& plotRect,
                    const PlotLayout& layout) {
    DrawTriggerMark(dc, paint.frame, plotRect, layout);
    if (!paint.measurementsShown) return;
    DrawMeasurementTable(dc, static_cast<HFONT>(GetCurrentObject(target, OBJ_FONT)), paint.frame, plotRect, layout);
}

// Axes and traces on the memory context, which holds the back buffer, and
// the copy to the target. With the lines on a DIB section's rows, the
// picture is copied there before the lines and reaches the target from
// there: under Wine a graphics object on a device context strokes each line
// segment as a GDI path, several times slower than its own drawing on a
// bitmap's rows, while it blends the fills through GDI faster than on rows.
// The trigger's mark and the measurements table go on top of everything.
void PaintAcquisition(PlotPaint& paint, const AppState& source, HDC memory, HDC target, const RECT& client,
                      const PlotLayout& layout, BackBuffer form) {
    PlotFrame& frame = paint.frame;
    const PlotPlan& plan = frame.plan;
    frame.yAxis.DrawValueAxis(memory, source.plotRect, layout);
    frame.xAxis.DrawTimeAxis(memory, source.plotRect, layout, plan.scansPerHalf, plan.actualRate);

    const int channelCount = plan.channelCount;
    const bool borrowing = !Frozen(paint);
    BorrowedDrawingObjects borrowed[kMaxChannels] = {
        {source.traces[0], frame.traces[0], borrowing},
        {source.traces[1], frame.traces[1], borrowing},
        {source.traces[2], frame.traces[2], borrowing},
        {source.traces[3], frame.traces[3], borrowing},
    };
    const RowsDc rows(paint.lineRows, form == BackBuffer::DibSection ? target : nullptr, client);
    {
        const DcGraphics onBackBuffer(memory);
        if (onBackBuffer.graphics) {
            DrawFills(onBackBuffer.graphics, frame.traces, channelCount, plan.decimation);
            if (!rows.dc) DrawMeans(onBackBuffer.graphics, frame.traces, channelCount);
        }
    }
    if (!rows.dc) {
        DrawOverTraces(memory, paint, target, source.plotRect, layout);
        BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        return;
    }
    BitBlt(rows.dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    DrawMeansOnRows(paint.lineRows, frame.traces, channelCount);
    DrawOverTraces(rows.dc, paint, target, source.plotRect, layout);
    BitBlt(target, 0, 0, client.right, client.bottom, rows.dc, 0, 0, SRCCOPY);
}

ClientSize ClientSizeOf(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return ClientSize{client.right, client.bottom};
}

PlotLayout LayoutFor(HDC target) { return PlotLayoutFor(GetDeviceCaps(target, LOGPIXELSY)); }

}  // namespace

void PaintPlot(DeviceContext target) {
    PaintPlotFrom(programPaint, appState, ClientSizeOf(appState.plotWindow), target, LayoutFor(target),
                  BackBuffer::DibSection);
}

void PaintPlotFrom(PlotPaint& paint, AppState& source, ClientSize size, DeviceContext target,
                   const PlotLayout& layout, BackBuffer form) {
    const RECT client = {0, 0, size.width, size.height};
    if (!paint.backBitmap) paint.backBitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
    // Without a back buffer the control keeps what it shows; the next paint
    // tries again.
    if (!paint.backBitmap) return;

    MemoryDc memory(target);
    if (!memory.dc) return;
    Selection font(memory.dc, GetCurrentObject(target, OBJ_FONT));
    SetBkColor(memory.dc, GetBkColor(target));
    Selection bitmap(memory.dc, paint.backBitmap);

    const PixelRect& plot = source.plotRect;
    DrawBackground(memory.dc, client, RECT{plot.left, plot.top, plot.right, plot.bottom});
    // Published with every start and stop, the frame's channel count is the
    // block's whenever nothing is held or kept.
    if (!Frozen(paint)) TakeFrame(source.exchange, paint.frame);
    if (paint.frame.plan.channelCount != 0) {
        PaintAcquisition(paint, source, memory.dc, target, client, layout, form);
        return;
    }
    BitBlt(target, 0, 0, client.right, client.bottom, memory.dc, 0, 0, SRCCOPY);
}

void ReleasePlotPaint(PlotPaint& paint) {
    Thaw(paint);
    if (paint.backBitmap) DeleteObject(paint.backBitmap);
    paint.backBitmap = nullptr;
    DeleteLineRows(paint.lineRows);
    for (ChannelTrace& trace : paint.frame.traces) trace.FreePoints();
    DropScans(paint.frame.scans);
}

void HoldFrame(PlotPaint& paint, AppState& source, bool hold) {
    if (hold && !paint.kept) {
        paint.held = false;
        ReleaseUnlessFrozen(paint);
        TakeFrame(source.exchange, paint.frame);
        GiveDrawingObjects(paint.frame);
    }
    paint.held = hold;
    ReleaseUnlessFrozen(paint);
}

void KeepFrame(PlotPaint& paint) {
    if (!Frozen(paint)) GiveDrawingObjects(paint.frame);
    paint.kept = true;
}

void EndKeptFrame(PlotPaint& paint) {
    paint.kept = false;
    ReleaseUnlessFrozen(paint);
}

void HoldPicture(bool hold) { HoldFrame(programPaint, appState, hold); }

bool PictureHeld() { return programPaint.held; }

void KeepLastPicture() { KeepFrame(programPaint); }

void EndKeptPicture() { EndKeptFrame(programPaint); }

void ReleaseShownPicture() {
    Thaw(programPaint);
    DropScans(programPaint.frame.scans);
}

void ShowMeasurements(bool shown) { programPaint.measurementsShown = shown; }

bool MeasurementsShown() { return programPaint.measurementsShown; }

const PlotFrame& ShownPicture() { return programPaint.frame; }
