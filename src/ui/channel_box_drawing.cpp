#include "ui/channel_box_drawing.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <initializer_list>

#include "plot/gdi_holders_win.h"
#include "res/resource.h"
#include "traces/channel_colours.h"
#include "ui/window_dpi.h"

namespace {

constexpr UINT kLabelFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
// The classic check box's square at 96 dots per inch.
constexpr int kClassicBoxPixels = 13;

bool IsTicked(const NMCUSTOMDRAW& draw) {
    return SendMessageW(draw.hdr.hwndFrom, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The visual style's state: disabled, pressed, hot or normal, each ticked
// or not.
int ThemedState(const NMCUSTOMDRAW& draw) {
    const bool ticked = IsTicked(draw);
    if (draw.uItemState & CDIS_DISABLED) return ticked ? CBS_CHECKEDDISABLED : CBS_UNCHECKEDDISABLED;
    if (draw.uItemState & CDIS_SELECTED) return ticked ? CBS_CHECKEDPRESSED : CBS_UNCHECKEDPRESSED;
    if (draw.uItemState & CDIS_HOT) return ticked ? CBS_CHECKEDHOT : CBS_UNCHECKEDHOT;
    return ticked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
}

UINT ClassicState(const NMCUSTOMDRAW& draw) {
    UINT state = DFCS_BUTTONCHECK;
    if (IsTicked(draw)) state |= DFCS_CHECKED;
    if (draw.uItemState & CDIS_SELECTED) state |= DFCS_PUSHED;
    if (draw.uItemState & CDIS_DISABLED) state |= DFCS_INACTIVE;
    return state;
}

// A square of the given size at the control's left edge, centred vertically.
RECT BoxRect(const RECT& control, SIZE size) {
    const int top = control.top + (control.bottom - control.top - size.cy) / 2;
    return RECT{control.left, top, control.left + size.cx, top + size.cy};
}

// The box as the current visual style draws it; false when the control is
// drawn without one. The control cannot be relied on to have drawn it
// before the prepaint stage.
bool DrawThemedBox(const NMCUSTOMDRAW& draw) {
    HTHEME theme = OpenThemeData(draw.hdr.hwndFrom, L"BUTTON");
    if (theme == nullptr) return false;
    const int state = ThemedState(draw);
    SIZE size{};
    GetThemePartSize(theme, draw.hdc, BP_CHECKBOX, state, nullptr, TS_DRAW, &size);
    const RECT box = BoxRect(draw.rc, size);
    DrawThemeBackground(theme, draw.hdc, BP_CHECKBOX, state, &box, nullptr);
    CloseThemeData(theme);
    return true;
}

// The box as the classic look draws it.
void DrawClassicBox(const NMCUSTOMDRAW& draw) {
    const int pixels = MulDiv(kClassicBoxPixels, WindowDpi(draw.hdr.hwndFrom), 96);
    RECT box = BoxRect(draw.rc, SIZE{pixels, pixels});
    DrawFrameControl(draw.hdc, &box, DFC_BUTTON, ClassicState(draw));
}

// The font that the dialog gave the box (its bold one), else the
// dialog's own.
HGDIOBJ LabelFont(HWND dialog, HWND box) {
    for (HWND window : {box, dialog}) {
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
        if (font != nullptr) return font;
    }
    return GetStockObject(SYSTEM_FONT);
}

// The label in its channel's colour on black, beside the box, in the font
// that the dialog chose for it: the custom-draw device context may hold any
// font, and gets its own back.
void DrawLabel(HWND dialog, const NMCUSTOMDRAW& draw) {
    const Selection font(draw.hdc, LabelFont(dialog, draw.hdr.hwndFrom));
    SetTextColor(draw.hdc, ChannelColours[draw.hdr.idFrom - IDC_CH0]);
    SetBkColor(draw.hdc, RGB(0, 0, 0));
    // The black cell behind the text is part of the label's look, whatever
    // mode the control's device context came with.
    SetBkMode(draw.hdc, OPAQUE);
    RECT indent = {0, 0, 11, 8};
    MapDialogRect(dialog, &indent);
    RECT label;
    CopyRect(&label, &draw.rc);
    label.left += indent.right - indent.left;
    wchar_t text[64];
    const int length = GetWindowTextW(draw.hdr.hwndFrom, text, 64);
    DrawTextW(draw.hdc, text, length, &label, kLabelFormat);
    if (draw.uItemState & CDIS_FOCUS) {
        DrawTextW(draw.hdc, text, length, &label, kLabelFormat | DT_CALCRECT);
        InflateRect(&label, 1, 1);
        DrawFocusRect(draw.hdc, &label);
    }
}

}  // namespace

void DrawChannelBox(HWND dialog, const NMCUSTOMDRAW& draw) {
    if (!DrawThemedBox(draw)) DrawClassicBox(draw);
    DrawLabel(dialog, draw);
}

void DrawClassicChannelBox(HWND dialog, const NMCUSTOMDRAW& draw) {
    DrawClassicBox(draw);
    DrawLabel(dialog, draw);
}
