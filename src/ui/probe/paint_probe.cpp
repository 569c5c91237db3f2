/*
 * Publishes two running counts as window properties of the plot, then holds the dialog's thread
 * for a delay taken from the environment.
 */
#include "ui/probe/paint_probe.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace {

DWORD ExtraPaintMs() {
    wchar_t text[16] = {};
    const DWORD length = GetEnvironmentVariableW(kExtraPaintMsVariable, text, 16);
    // From 16 up, length is the size needed, not text copied.
    if (length == 0 || length >= 16) return 0;
    return static_cast<DWORD>(std::wcstoul(text, nullptr, 10));
}

}  // namespace

// Runs on the dialog's thread only, inside WM_DRAWITEM.
void AfterPlotPaint(HWND plot, long long spectraTransformed) {
    static const DWORD extraMs = ExtraPaintMs();
    static std::uintptr_t paints = 0;
    ++paints;
    // The number itself travels as the handle value, so nothing needs freeing.
    SetPropW(plot, kPaintCountProperty, reinterpret_cast<HANDLE>(paints));
    SetPropW(plot, kSpectraCountProperty, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(spectraTransformed)));
    if (extraMs > 0) Sleep(extraMs);
}
