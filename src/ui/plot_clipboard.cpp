#include "ui/plot_clipboard.h"

#include <cstdint>
#include <cstring>

#include "plot/gdi_holders_win.h"
#include "res/resource.h"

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

HWND keyDialog = nullptr;
HHOOK keyHook = nullptr;

bool IsCopyChord(const MSG& msg) {
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return msg.message == WM_KEYDOWN && msg.wParam == 'C' && down(VK_CONTROL) && !down(VK_MENU) && !down(VK_SHIFT);
}

// The modal dialog's own loop hands each message here before it goes on:
// the one place that sees a key meant for the window whichever control has
// the focus.
LRESULT CALLBACK FilterDialogKeys(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && msg && keyDialog && IsCopyChord(*msg) &&
        (msg->hwnd == keyDialog || IsChild(keyDialog, msg->hwnd)) && GetFocus() != GetDlgItem(keyDialog, IDC_RATE)) {
        CopyPlotPicture(keyDialog, GetDlgItem(keyDialog, IDC_PLOT));
        return TRUE;
    }
    return CallNextHookEx(keyHook, code, wParam, lParam);
}

}  // namespace

bool CopyPlotPicture(HWND owner, HWND plot) {
    RECT client;
    if (!GetClientRect(plot, &client) || client.right <= 0 || client.bottom <= 0) return false;
    HGLOBAL dib = PackedDibOf(plot, client.right, client.bottom);
    if (!dib) return false;
    if (!OpenClipboard(owner)) {
        GlobalFree(dib);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it has taken it.
    const bool taken = SetClipboardData(CF_DIB, dib) != nullptr;
    CloseClipboard();
    if (!taken) GlobalFree(dib);
    return taken;
}

void StartCopyKey(HWND dialog) {
    keyDialog = dialog;
    keyHook = SetWindowsHookExW(WH_MSGFILTER, FilterDialogKeys, nullptr, GetCurrentThreadId());
}

void StopCopyKey() {
    if (keyHook) UnhookWindowsHookEx(keyHook);
    keyHook = nullptr;
    keyDialog = nullptr;
}
