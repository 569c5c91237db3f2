// A channel box drawn in this process, as its custom-draw prepaint stage
// draws it, into a memory bitmap: in the classic look (the DrawFrameControl
// box of a desktop without visual styles, which Wine's themed desktop never
// shows), and whatever font the device context held.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "driver.h"
#include "plot/gdi_holders_win.h"
#include "plot/top_down_bitmap_win.h"
#include "res/resource.h"
#include "ui/channel_box_drawing.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 20;

std::uint32_t Shown(COLORREF colour) { return GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour); }

INT_PTR CALLBACK IgnoreEverything(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// An empty dialog with box CH0 in it.
struct DialogWithBox {
    HWND dialog = nullptr;
    HWND box = nullptr;
    GdiObject<HFONT> bold{CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial")};

    DialogWithBox() {
        struct alignas(4) {
            DLGTEMPLATE head{WS_POPUP | DS_SETFONT, 0, 0, 0, 0, 200, 50};
            WORD menu = 0, windowClass = 0, title = 0, points = 9;
            wchar_t face[6] = L"Arial";
        } empty;
        dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &empty.head, nullptr,
                                            IgnoreEverything, 0);
        box = CreateWindowExW(0, L"BUTTON", L"CH0", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, kWidth, kHeight, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CH0)), nullptr, nullptr);
        SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(bold.handle), FALSE);
    }
    ~DialogWithBox() { DestroyWindow(dialog); }

    // The box drawn into a fresh white bitmap whose device context holds
    // `font`, as the visual style draws it or as the classic look does;
    // afterwards the context must hold that font still.
    driver::Capture Draw(bool ticked, UINT itemState, HGDIOBJ font, bool classic = false) {
        SendMessageW(box, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
        const WindowDc screen(nullptr);
        const MemoryDc memory(screen.dc);
        BITMAPINFO format = TopDownBitmapInfo(kWidth, kHeight);
        void* bits = nullptr;
        const GdiObject<HBITMAP> bitmap(CreateDIBSection(memory.dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
        const Selection selected(memory.dc, bitmap.handle);
        const Selection held(memory.dc, font);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(memory.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

        NMCUSTOMDRAW draw{};
        draw.hdr = NMHDR{box, static_cast<UINT_PTR>(IDC_CH0), static_cast<UINT>(NM_CUSTOMDRAW)};
        draw.dwDrawStage = CDDS_PREPAINT;
        draw.hdc = memory.dc;
        draw.rc = all;
        draw.uItemState = itemState;
        if (classic) {
            DrawClassicChannelBox(dialog, draw);
        } else {
            DrawChannelBox(dialog, draw);
        }
        GdiFlush();
        EXPECT_EQ(GetCurrentObject(memory.dc, OBJ_FONT), font) << "the device context's font was not put back";

        driver::Capture capture{kWidth, kHeight, {}};
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int i = 0; i < kWidth * kHeight; ++i) capture.pixels.push_back(pixels[i] & 0xFFFFFFu);
        return capture;
    }
};

// The classic box: a square at the left edge, centred vertically.
struct Box {
    int left, top, size;
};
Box ClassicBox() {
    const WindowDc screen(nullptr);
    const int size = MulDiv(13, GetDeviceCaps(screen.dc, LOGPIXELSY), 96);
    return Box{0, (kHeight - size) / 2, size};
}

int CountInBox(const driver::Capture& capture, const Box& box, std::uint32_t colour) {
    int count = 0;
    for (int y = box.top + 2; y < box.top + box.size - 2; ++y)
        for (int x = box.left + 2; x < box.left + box.size - 2; ++x) count += capture.At(x, y) == colour;
    return count;
}

TEST(ChannelBoxDrawing, WithoutAVisualStyleTheClassicBoxShowsItsState) {
    DialogWithBox window;
    ASSERT_NE(window.box, nullptr);
    const std::uint32_t paper = Shown(GetSysColor(COLOR_WINDOW));
    const std::uint32_t face = Shown(GetSysColor(COLOR_BTNFACE));
    const std::uint32_t ink = Shown(GetSysColor(COLOR_WINDOWTEXT));
    struct Row {
        const char* desc;
        bool ticked;
        UINT itemState;
        std::uint32_t inside;  // the box's inside, by the corner
        bool tick;             // a tick in the window text's colour
    } rows[] = {
        {"unticked", false, 0, paper, false},
        {"ticked", true, 0, paper, true},
        {"ticked, pressed", true, CDIS_SELECTED, face, true},
        {"unticked, disabled", false, CDIS_DISABLED, face, false},
    };
    const Box box = ClassicBox();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const driver::Capture drawn = window.Draw(row.ticked, row.itemState, GetStockObject(DEFAULT_GUI_FONT), true);
        EXPECT_EQ(drawn.At(box.left + 2, box.top + 2), row.inside) << driver::SaveCapture(drawn, row.desc).c_str();
        EXPECT_EQ(CountInBox(drawn, box, ink) > 0, row.tick);
        EXPECT_NE(drawn.At(box.left, box.top), 0xFFFFFFu) << "no frame";
    }
}

// The label shows in the box's own font whatever font the device context
// came with, and the context gets that font back.
TEST(ChannelBoxDrawing, TheLabelIsInTheBoxsFontWhateverTheContextHeld) {
    DialogWithBox window;
    ASSERT_NE(window.box, nullptr);
    const GdiObject<HFONT> huge(CreateFontW(-30, 0, 0, 0, FW_THIN, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Courier New"));
    const driver::Capture inStock = window.Draw(true, 0, GetStockObject(SYSTEM_FONT));
    const driver::Capture inHuge = window.Draw(true, 0, huge.handle);
    EXPECT_TRUE(inStock.pixels == inHuge.pixels) << driver::SaveCapture(inHuge, "huge").c_str();
}

}  // namespace
