#include "ui/plot_clipboard.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "plot/gdi_holders_win.h"
#include "plot/paint_plot_win.h"
#include "readout/data_text.h"
#include "readout/spectrum_text.h"
#include "res/resource.h"
#include "ui/show_message.h"
#include "ui/user_locale.h"
#include "ui/window_dpi.h"

namespace {

// The picture as the paint draws it, into the bitmap, through a memory
// context that holds the control's font and takes the colours that the
// dialog gives the control's own context (WM_CTLCOLORSTATIC, which the
// control sends before each paint), so that every label comes out as on
// the screen. False when no context could be had.
bool DrawPicture(HDC shown, HWND plot, PlotPaint& paint, PlotGeometry geometry, HBITMAP into) {
    const MemoryDc memory(shown);
    if (!memory.dc) return false;
    const Selection selected(memory.dc, into);
    const Selection font(memory.dc, reinterpret_cast<HGDIOBJ>(SendMessageW(plot, WM_GETFONT, 0, 0)));
    SendMessageW(GetParent(plot), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(memory.dc),
                 reinterpret_cast<LPARAM>(plot));
    RepaintShownFrame(paint, geometry, memory.dc);
    return true;
}

// A packed bottom-up 32-bit DIB of the bitmap, which no context holds, in
// movable global memory, as the clipboard takes it; null when it cannot be
// made.
HGLOBAL PackedDibOf(HDC shown, HBITMAP bitmap, int width, int height) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * height * 4;
    header.biSizeImage = static_cast<DWORD>(pixelBytes);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, sizeof header + pixelBytes);
    if (!dib) return nullptr;
    bool filled = false;
    if (auto* bytes = static_cast<std::uint8_t*>(GlobalLock(dib))) {
        std::memcpy(bytes, &header, sizeof header);
        BITMAPINFO info = {};
        info.bmiHeader = header;
        filled = GetDIBits(shown, bitmap, 0, static_cast<UINT>(height), bytes + sizeof header, &info,
                           DIB_RGB_COLORS) == height;
        GlobalUnlock(dib);
    }
    if (filled) return dib;
    GlobalFree(dib);
    return nullptr;
}

// The text, with its terminating null, in movable global memory; null when
// it cannot be had.
HGLOBAL GlobalTextOf(const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!global) return nullptr;
    void* into = GlobalLock(global);
    if (!into) {
        GlobalFree(global);
        return nullptr;
    }
    std::memcpy(into, text.c_str(), bytes);
    GlobalUnlock(global);
    return global;
}

// Every program opens the one clipboard in turn, each for a moment: one
// that has it open now (a clipboard viewer reading what was put there) will
// have closed it a few milliseconds later. One that keeps it longer than a
// second is not letting go, and the user hears so rather than wait.
bool OpenClipboardInTurn(HWND owner) {
    constexpr ULONGLONG kPatienceMs = 1000;
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < kPatienceMs) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return OpenClipboard(owner) != 0;
}

// The clipboard's contents replaced by the data; while another program
// keeps the clipboard, a message says so and its contents stay. The
// clipboard owns the memory once it has taken it; what it did not take is
// freed here.
bool GiveToClipboard(HWND owner, UINT format, HGLOBAL data) {
    if (!OpenClipboardInTurn(owner)) {
        GlobalFree(data);
        ShowMessage(owner, IDS_CLIPBOARD_BUSY, MB_OK);
        return false;
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(format, data) != nullptr;
    CloseClipboard();
    if (!taken) GlobalFree(data);
    return taken;
}

}  // namespace

bool CopyPlotPicture(HWND owner, HWND plot, PlotPaint& paint, const PixelRect& dataArea) {
    RECT client;
    if (!GetClientRect(plot, &client) || client.right <= 0 || client.bottom <= 0) return false;
    const PlotGeometry geometry = {ClientSize{client.right, client.bottom}, dataArea, WindowDpi(plot)};
    const WindowDc shown(plot);
    if (!shown.dc) return false;
    const GdiObject<HBITMAP> picture(CreateCompatibleBitmap(shown.dc, client.right, client.bottom));
    if (!picture.handle || !DrawPicture(shown.dc, plot, paint, geometry, picture.handle)) return false;
    HGLOBAL dib = PackedDibOf(shown.dc, picture.handle, client.right, client.bottom);
    return dib && GiveToClipboard(owner, CF_DIB, dib);
}

namespace {

// The text that makeText writes with the user's decimal separator, on the
// clipboard; false when it is empty, or nothing was copied.
template <typename MakeText>
bool CopyText(HWND owner, MakeText makeText) {
    HGLOBAL text = nullptr;
    try {
        const std::wstring data = makeText(CellDecimalSeparator(UsersDecimalSeparator()));
        if (data.empty()) return false;
        text = GlobalTextOf(data);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return text && GiveToClipboard(owner, CF_UNICODETEXT, text);
}

}  // namespace

bool CopyPlotData(HWND owner, const PlotFrame& frame, ShownSpan span) {
    return CopyText(owner,
                    [&](const std::wstring& separator) { return DataText(frame.plan, frame.scans, separator, span); });
}

bool CopySpectrumData(HWND owner, const SpectrumPass& spectrum) {
    return CopyText(owner,
                    [&](const std::wstring& separator) { return SpectrumDataText(TableOf(spectrum), separator); });
}

bool IsCopyChord(const MSG& message) {
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return message.message == WM_KEYDOWN && message.wParam == 'C' && down(VK_CONTROL) && !down(VK_MENU) &&
           !down(VK_SHIFT);
}
