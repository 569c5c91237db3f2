#include "ui/plot_clipboard.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "readout/data_text.h"
#include "plot/gdi_holders_win.h"

namespace {

// A packed bottom-up 32-bit DIB of the control's pixels in movable global
// memory, as the clipboard takes it; null when it cannot be made. The
// pixels come from the control's own device context: what it shows, the
// picture and nothing over it.
HGLOBAL PackedDibOf(HWND plot, int width, int height) {
    const WindowDc shown(plot);
    if (!shown.dc) return nullptr;
    const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(shown.dc, width, height));
    const MemoryDc memory(shown.dc);
    if (!bitmap.handle || !memory.dc) return nullptr;
    {
        const Selection selected(memory.dc, bitmap.handle);
        BitBlt(memory.dc, 0, 0, width, height, shown.dc, 0, 0, SRCCOPY);
    }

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
        filled = GetDIBits(memory.dc, bitmap.handle, 0, static_cast<UINT>(height), bytes + sizeof header, &info,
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
// have closed it a few milliseconds later.
bool OpenClipboardInTurn(HWND owner) {
    constexpr int kAttempts = 20;
    for (int attempt = 1; attempt < kAttempts; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(5);
    }
    return OpenClipboard(owner) != 0;
}

// The clipboard's contents replaced by the data. The clipboard owns the
// memory once it has taken it; what it did not take is freed here.
bool GiveToClipboard(HWND owner, UINT format, HGLOBAL data) {
    if (!OpenClipboardInTurn(owner)) {
        GlobalFree(data);
        return false;
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(format, data) != nullptr;
    CloseClipboard();
    if (!taken) GlobalFree(data);
    return taken;
}

}  // namespace

bool CopyPlotPicture(HWND owner, HWND plot) {
    RECT client;
    if (!GetClientRect(plot, &client) || client.right <= 0 || client.bottom <= 0) return false;
    HGLOBAL dib = PackedDibOf(plot, client.right, client.bottom);
    return dib && GiveToClipboard(owner, CF_DIB, dib);
}

bool CopyPlotData(HWND owner, const PlotFrame& frame) {
    HGLOBAL text = nullptr;
    try {
        const std::wstring data = DataText(frame.plan, frame.scans);
        if (data.empty()) return false;
        text = GlobalTextOf(data);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return text && GiveToClipboard(owner, CF_UNICODETEXT, text);
}

bool IsCopyChord(const MSG& message) {
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return message.message == WM_KEYDOWN && message.wParam == 'C' && down(VK_CONTROL) && !down(VK_MENU) &&
           !down(VK_SHIFT);
}
