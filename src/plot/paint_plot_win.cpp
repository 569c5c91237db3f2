// The plot control's picture: margins, black data area, axes and traces,
// drawn off-screen and copied to the control in one block transfer.
#include <windows.h>
#include <gdiplus.h>

#include "acquisition/app_state.h"
#include "plot/paint_plot.h"
#include "plot/plot_layout.h"

namespace gdip = Gdiplus::DllExports;

namespace {

// The axes and points a paint draws from: the dialog thread's own copy of
// the frame that the half-buffer processing published.
PlotFrame paintFrame;

// A memory device context for one paint.
struct MemoryDc {
    HDC dc;
    explicit MemoryDc(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDc() {
        if (dc) DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
};

// Selects an object into a device context and puts the previous one back,
// so that the context is deleted holding nothing of anyone else's.
struct Selection {
    HDC dc;
    HGDIOBJ previous;
    Selection(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
    ~Selection() {
        if (previous) SelectObject(dc, previous);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
};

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

// All envelopes, then all bands over them, then all mean lines on top;
// within a layer the channel list's order, so a higher channel lies above.
void DrawTraces(GpGraphics* graphics, const ChannelTrace* traces, int channelCount, int decimation) {
    if (decimation > 1) {
        for (int i = 0; i < channelCount; ++i) traces[i].DrawEnvelope(graphics);
        for (int i = 0; i < channelCount; ++i) traces[i].DrawBand(graphics);
    }
    for (int i = 0; i < channelCount; ++i) traces[i].DrawMean(graphics);
}

// The graphics object draws on the device context, which holds the back buffer.
void DrawTraces(HDC dc, const ChannelTrace* traces, int channelCount, int decimation) {
    GpGraphics* graphics = nullptr;
    if (gdip::GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return;
    DrawTraces(graphics, traces, channelCount, decimation);
    gdip::GdipDeleteGraphics(graphics);
}

// The rows of the back buffer when this module made it as a DIB section.
// GetObject cannot tell them reliably: Wine reports a top-down section with
// a positive height, as it reports a bottom-up one.
struct DibRows {
    HBITMAP bitmap = nullptr;
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};
DibRows dibRows;

// The graphics object draws straight on the back buffer's pixels. Under Wine
// this is what makes the traces cheap: a graphics object on a device context
// blends each fill through GDI and strokes each line segment as a GDI path,
// several times slower than its own drawing on a bitmap's rows.
void DrawTraces(const DibRows& rows, const ChannelTrace* traces, int channelCount, int decimation) {
    // GDI may still hold the fills, ticks and labels in its batch.
    GdiFlush();
    Gdiplus::GpBitmap* pixels = nullptr;
    if (gdip::GdipCreateBitmapFromScan0(rows.width, rows.height, rows.stride, PixelFormat32bppRGB, rows.bits,
                                        &pixels) != Gdiplus::Ok)
        return;
    GpGraphics* graphics = nullptr;
    if (gdip::GdipGetImageGraphicsContext(pixels, &graphics) == Gdiplus::Ok) {
        DrawTraces(graphics, traces, channelCount, decimation);
        gdip::GdipDeleteGraphics(graphics);
    }
    gdip::GdipDisposeImage(pixels);
}

// A top-down 32-bit DIB section, whose rows GDI+ can draw on in place.
HBITMAP NewDibSection(HDC compatibleWith, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(compatibleWith, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) dibRows = DibRows{bitmap, static_cast<BYTE*>(bits), width, height, 4 * width};
    return bitmap;
}

// Whether bitmap is the section whose rows dibRows holds. The bits are
// compared too: a handle of a deleted section may come back for another bitmap.
bool IsDibRowsOf(HBITMAP bitmap) {
    BITMAP info;
    return bitmap && bitmap == dibRows.bitmap && GetObjectW(bitmap, sizeof(info), &info) == sizeof(info) &&
           info.bmBits == dibRows.bits && info.bmWidth == dibRows.width && info.bmHeight == dibRows.height;
}

// Margins in the button face, the data area black.
void DrawBackground(HDC dc, const RECT& client, const RECT& dataArea) {
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, dataArea.left, dataArea.top, dataArea.right, dataArea.bottom);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
    FillRect(dc, &dataArea, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void DrawAcquisition(HDC dc, const PlotLayout& layout) {
    const SampleBlock& block = appState.block;
    TakeFrame(appState.exchange, paintFrame);
    paintFrame.yAxis.DrawValueAxis(dc, appState.plotRect, layout);
    paintFrame.xAxis.DrawTimeAxis(dc, appState.plotRect, layout, block.scansPerHalf, block.actualRate);

    const int channelCount = block.channelCount;
    BorrowedDrawingObjects borrowed[kMaxChannels] = {
        {appState.traces[0], paintFrame.traces[0]},
        {appState.traces[1], paintFrame.traces[1]},
        {appState.traces[2], paintFrame.traces[2]},
        {appState.traces[3], paintFrame.traces[3]},
    };
    // A back buffer that is not the section made here (a compatible bitmap,
    // or one made elsewhere) is drawn on through the device context.
    if (IsDibRowsOf(appState.backBitmap))
        DrawTraces(dibRows, paintFrame.traces, channelCount, block.decimation);
    else
        DrawTraces(dc, paintFrame.traces, channelCount, block.decimation);
}

}  // namespace

void PaintPlot(DeviceContext target) {
    PaintPlotWithLayout(target, PlotLayoutFor(GetDeviceCaps(target, LOGPIXELSY)), BackBuffer::DibSection);
}

void PaintPlotWithLayout(DeviceContext target, const PlotLayout& layout, BackBuffer form) {
    RECT client;
    GetClientRect(appState.plotWindow, &client);
    // Made once, at the first paint's size: the plot control never resizes.
    if (!appState.backBitmap) {
        appState.backBitmap = form == BackBuffer::DibSection ? NewDibSection(target, client.right, client.bottom)
                                                             : CreateCompatibleBitmap(target, client.right, client.bottom);
    }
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
    if (appState.block.channelCount != 0) DrawAcquisition(memory.dc, layout);

    BitBlt(target, 0, 0, client.right, client.bottom, memory.dc, 0, 0, SRCCOPY);
}
