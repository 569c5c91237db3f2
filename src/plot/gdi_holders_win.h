// Holders for the GDI objects that live for one paint, one capture or one
// test: each deletes, releases or deselects what it holds when it goes, in
// the reverse order of its making, so that no early return leaks a context
// or leaves one holding an object that is deleted.
#pragma once

#include <windows.h>

// A bitmap, font, brush or pen that its holder deletes.
template <typename Handle>
struct GdiObject {
    Handle handle;
    explicit GdiObject(Handle handle) : handle(handle) {}
    ~GdiObject() {
        if (handle) DeleteObject(handle);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
};

// A memory device context compatible with another.
struct MemoryDc {
    HDC dc;
    explicit MemoryDc(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDc() {
        if (dc) DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
};

// A window's device context (GetDC; the screen's for no window), or one the
// window handed out otherwise (GetWindowDC), given back to the window.
struct WindowDc {
    HWND window;
    HDC dc;
    explicit WindowDc(HWND window) : WindowDc(window, GetDC(window)) {}
    WindowDc(HWND window, HDC dc) : window(window), dc(dc) {}
    ~WindowDc() {
        if (dc) ReleaseDC(window, dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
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
