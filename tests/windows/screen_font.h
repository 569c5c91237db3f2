// The plot control as the main dialog lays it out at each DPI, and the font
// its device context holds when it is painted: the dialog's, Arial 9 points.
// Texts measured here are as wide as the program draws them.
#pragma once

#include <windows.h>

#include "plot/gdi_holders_win.h"

namespace e2e {

struct Screen {
    int dpi;
    int width;
    int height;
};
constexpr Screen kScreens[] = {{96, 613, 284}, {144, 963, 405}, {192, 1226, 568}};

struct ScreenFont {
    MemoryDc memory{nullptr};
    GdiObject<HFONT> font;
    Selection selection;
    explicit ScreenFont(int dpi)
        : font(CreateFontW(-MulDiv(9, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                           0, L"Arial")),
          selection(memory.dc, font.handle) {}

    int WidthOf(const wchar_t* text, int count) const {
        SIZE size = {};
        GetTextExtentPoint32W(memory.dc, text, count, &size);
        return size.cx;
    }
};

}  // namespace e2e
