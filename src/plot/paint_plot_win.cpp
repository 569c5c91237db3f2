// The plot control's picture: margins, black data area, axes and traces,
// drawn off-screen and copied to the control in one block transfer.
#include <windows.h>
#include <gdiplus.h>

#include "acquisition/app_state.h"
#include "plot/gdi_holders_win.h"
#include "plot/paint_plot.h"
#include "plot/top_down_bitmap_win.h"
#include "plot/plot_layout.h"

namespace gdip = Gdiplus::DllExports;

namespace {

// The axes and points a paint draws from: the dialog thread's own copy of
// the frame that the half-buffer processing published.
PlotFrame paintFrame;

// The frame's traces hold points only; for the time of one paint they use
// the pens and brushes of the dialog thread's traces, which own them.
struct BorrowedDrawingObjects {
    ChannelTrace& borrower;
    BorrowedDrawingObjects(const ChannelTrace& owner, ChannelTrace& borrower) : borrower(borrower) {
        borrower.pen = owner.pen;
        borrower.envelopeBrush = owner.envelopeBrush;
        borrower.bandBrush = owner.bandBrush;
    }
    ~BorrowedDrawingObjects() {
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

// A top-down 32-bit DIB section as large as the back buffer, on whose rows
// the drawing library draws the mean lines in place. Made at the first paint
// that needs it and kept, like the back buffer; made anew only if a paint
// comes with another size.
struct LineRows {
    HBITMAP bitmap = nullptr;  // owned
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
};
LineRows lineRows;

bool PrepareLineRows(HDC compatibleWith, int width, int height) {
    if (lineRows.bitmap && lineRows.width == width && lineRows.height == height) return true;
    if (lineRows.bitmap) DeleteObject(lineRows.bitmap);
    lineRows = LineRows{};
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
void DrawMeansOnRows(const ChannelTrace* traces, int channelCount) {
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
    RowsDc(HDC target, const RECT& client) {
        if (!target || !PrepareLineRows(target, client.right, client.bottom)) return;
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

// Axes and traces on the memory context, which holds the back buffer, and
// the copy to the target. With the lines on a DIB section's rows, the
// picture is copied there before the lines and reaches the target from
// there: under Wine a graphics object on a device context strokes each line
// segment as a GDI path, several times slower than its own drawing on a
// bitmap's rows, while it blends the fills through GDI faster than on rows.
void PaintAcquisition(HDC memory, HDC target, const RECT& client, const PlotLayout& layout, BackBuffer form) {
    const SampleBlock& block = appState.block;
    TakeFrame(appState.exchange, paintFrame);
    paintFrame.yAxis.DrawValueAxis(memory, appState.plotRect, layout);
    paintFrame.xAxis.DrawTimeAxis(memory, appState.plotRect, layout, block.scansPerHalf, block.actualRate);

    const int channelCount = block.channelCount;
    BorrowedDrawingObjects borrowed[kMaxChannels] = {
        {appState.traces[0], paintFrame.traces[0]},
        {appState.traces[1], paintFrame.traces[1]},
        {appState.traces[2], paintFrame.traces[2]},
        {appState.traces[3], paintFrame.traces[3]},
    };
    const RowsDc rows(form == BackBuffer::DibSection ? target : nullptr, client);
    {
        const DcGraphics onBackBuffer(memory);
        if (onBackBuffer.graphics) {
            DrawFills(onBackBuffer.graphics, paintFrame.traces, channelCount, block.decimation);
            if (!rows.dc) DrawMeans(onBackBuffer.graphics, paintFrame.traces, channelCount);
        }
    }
    if (!rows.dc) {
        BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        return;
    }
    BitBlt(rows.dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    DrawMeansOnRows(paintFrame.traces, channelCount);
    BitBlt(target, 0, 0, client.right, client.bottom, rows.dc, 0, 0, SRCCOPY);
}

}  // namespace

void PaintPlot(DeviceContext target) {
    PaintPlotWithLayout(target, PlotLayoutFor(GetDeviceCaps(target, LOGPIXELSY)), BackBuffer::DibSection);
}

void PaintPlotWithLayout(DeviceContext target, const PlotLayout& layout, BackBuffer form) {
    RECT client;
    GetClientRect(appState.plotWindow, &client);
    // Made once, at the first paint's size: the plot control never resizes.
    if (!appState.backBitmap) appState.backBitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
    // Without a back buffer the control keeps what it shows; the next paint
    // tries again.
    if (!appState.backBitmap) return;

    MemoryDc memory(target);
    if (!memory.dc) return;
    Selection font(memory.dc, GetCurrentObject(target, OBJ_FONT));
    SetBkColor(memory.dc, GetBkColor(target));
    Selection bitmap(memory.dc, appState.backBitmap);

    const PixelRect& plot = appState.plotRect;
    DrawBackground(memory.dc, client, RECT{plot.left, plot.top, plot.right, plot.bottom});
    if (appState.block.channelCount != 0) {
        PaintAcquisition(memory.dc, target, client, layout, form);
        return;
    }
    BitBlt(target, 0, 0, client.right, client.bottom, memory.dc, 0, 0, SRCCOPY);
}
