// The channel boxes' labels as the user sees them: in the trace colour of
// their channel on a black text cell, in the bold dialog font, indented by
// 11 dialog units, and the focused box's label framed; left of the label the
// box, ticked or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "plot/gdi_holders_win.h"
#include "plot/top_down_bitmap_win.h"
#include "running_program.h"

namespace {

constexpr int kStartLeftInDialogUnits = 280;
using e2e::kBlack;
using e2e::TraceColour;

struct Cell {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool Empty() const { return right <= left; }
};

bool ColumnIsPlain(const driver::Capture& capture, int x, std::uint32_t background) {
    if (x < 0 || x >= capture.width) return true;
    for (int y = 0; y < capture.height; ++y)
        if (capture.At(x, y) != background) return false;
    return true;
}

std::uint32_t BackgroundOf(const driver::Capture& capture) {
    return capture.At(capture.width - 1, capture.height - 1);
}

// The first plain column after the drawing that starts at the left edge:
// where the box ends. The box's own dark lines are no part of the label.
int BoxEnd(const driver::Capture& capture) {
    const std::uint32_t background = BackgroundOf(capture);
    int x = 0;
    while (x < capture.width && ColumnIsPlain(capture, x, background)) ++x;
    while (x < capture.width && !ColumnIsPlain(capture, x, background)) ++x;
    return x;
}

// The black text cell that the label is drawn on, right of the box.
Cell BlackCell(const driver::Capture& capture) {
    Cell cell{capture.width, capture.height, 0, 0};
    for (int y = 0; y < capture.height; ++y)
        for (int x = BoxEnd(capture); x < capture.width; ++x)
            if (capture.At(x, y) == kBlack) {
                cell.left = std::min(cell.left, x);
                cell.top = std::min(cell.top, y);
                cell.right = std::max(cell.right, x + 1);
                cell.bottom = std::max(cell.bottom, y + 1);
            }
    return cell;
}

driver::Capture Crop(const driver::Capture& capture, const Cell& cell) {
    driver::Capture part;
    part.width = cell.right - cell.left;
    part.height = cell.bottom - cell.top;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) part.pixels.push_back(capture.At(x, y));
    return part;
}

// The label as this process draws it: the dialog's font, Arial 9 points at
// the screen's DPI, with the given weight, in the colour on black.
driver::Capture Rendered(const std::wstring& text, int weight, std::uint32_t colourRef, int width,
                         int height) {
    const WindowDc screen(nullptr);
    LOGFONTW description{};
    description.lfHeight = -MulDiv(9, GetDeviceCaps(screen.dc, LOGPIXELSY), 72);
    description.lfWeight = weight;
    description.lfCharSet = DEFAULT_CHARSET;
    wcscpy(description.lfFaceName, L"Arial");
    const GdiObject<HFONT> font(CreateFontIndirectW(&description));

    BITMAPINFO format = TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    const MemoryDc memory(screen.dc);
    const GdiObject<HBITMAP> bitmap(CreateDIBSection(memory.dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    const Selection bitmapSelection(memory.dc, bitmap.handle);
    const Selection fontSelection(memory.dc, font.handle);
    SetTextColor(memory.dc, colourRef);
    SetBkColor(memory.dc, RGB(0, 0, 0));
    RECT all = {0, 0, width, height};
    FillRect(memory.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TextOutW(memory.dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();

    driver::Capture out;
    out.width = width;
    out.height = height;
    const auto* source = static_cast<const std::uint32_t*>(bits);
    out.pixels.assign(source, source + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : out.pixels) pixel &= 0x00FFFFFFu;
    return out;
}

// The pixel width of 11 dialog units, from the dialog's own base unit: the
// Start button's left edge lies at 280 units.
int IndentOf(HWND dialog) {
    RECT start{};
    GetWindowRect(driver::Control(dialog, IDC_START), &start);
    POINT origin{start.left, start.top};
    ScreenToClient(dialog, &origin);
    const int baseUnit = MulDiv(origin.x, 4, kStartLeftInDialogUnits);
    return MulDiv(11, baseUnit, 4);
}

bool ColumnHolds(const driver::Capture& capture, int x, std::uint32_t colour) {
    for (int y = 0; y < capture.height; ++y)
        if (capture.At(x, y) == colour) return true;
    return false;
}

// The box as shown once it has painted its box and its label: a capture can
// catch a paint half done, showing the label and not yet the box.
driver::Capture PaintedBox(HWND dialog, int channel) {
    driver::Capture box;
    const std::uint32_t colour = TraceColour(channel);
    driver::WaitUntil([&] {
        box = driver::CaptureControl(dialog, IDC_CH0 + channel);
        for (int x = BoxEnd(box); x < box.width; ++x)
            if (ColumnHolds(box, x, colour)) return true;
        return false;
    });
    return box;
}

TEST(ChannelLabels, AreBoldInTheirChannelColourBesideTheBox) {
    e2e::RunningProgram app;
    HWND dialog = app.dialog;
    ASSERT_NE(dialog, nullptr);
    const int indent = IndentOf(dialog);

    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE("CH" + std::to_string(channel));
        const driver::Capture box = PaintedBox(dialog, channel);
        const Cell cell = BlackCell(box);
        ASSERT_FALSE(cell.Empty());
        EXPECT_EQ(cell.left, indent);

        const driver::Capture label = Crop(box, cell);
        const std::wstring text = L"CH" + std::to_wstring(channel);
        const std::uint32_t colour = ChannelColours[channel];
        const driver::Capture bold = Rendered(text, FW_BOLD, colour, label.width, label.height);
        const driver::Capture regular = Rendered(text, FW_NORMAL, colour, label.width, label.height);
        EXPECT_NE(std::count(label.pixels.begin(), label.pixels.end(), TraceColour(channel)), 0);
        EXPECT_EQ(label.pixels, bold.pixels)
            << testing::PrintToString(driver::SaveCapture(box, "CH" + std::to_string(channel)));
        EXPECT_NE(label.pixels, regular.pixels);
    }
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

// The window opens with the focus on CH0, the first tab stop it can take.
// A box shows the focus only while its window is the active one, and the
// windows of tests running beside this one take the activation away.
TEST(ChannelLabels, TheFocusedLabelIsFramedOnePixelOutsideItsText) {
    e2e::RunningProgram app;
    HWND dialog = app.dialog;
    ASSERT_NE(dialog, nullptr);
    driver::Capture box;
    Cell cell;
    std::uint32_t background = 0;
    const auto framed = [&](int channel) {
        box = PaintedBox(dialog, channel);
        cell = BlackCell(box);
        background = BackgroundOf(box);
        return !cell.Empty() && !ColumnIsPlain(box, cell.left - 1, background) &&
               !ColumnIsPlain(box, cell.right, background);
    };
    EXPECT_TRUE(driver::WaitUntil([&] {
        SetForegroundWindow(dialog);
        return framed(0);
    }));
    EXPECT_TRUE(ColumnIsPlain(box, cell.left - 2, background));
    EXPECT_TRUE(ColumnIsPlain(box, cell.right + 1, background));

    EXPECT_FALSE(framed(1));
    EXPECT_TRUE(ColumnIsPlain(box, cell.left - 1, background));
    EXPECT_TRUE(ColumnIsPlain(box, cell.right, background));

    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

// CH1 is clicked off and on again. Clicking moves the focus to it, so its
// label is compared within the black cell, inside the focus frame, and the
// box up to its own edge.
TEST(ChannelLabels, TheBoxLeftOfTheLabelShowsTheTick) {
    e2e::RunningProgram app;
    HWND dialog = app.dialog;
    ASSERT_NE(dialog, nullptr);
    const int channel = 1;
    const driver::Capture ticked = PaintedBox(dialog, channel);
    const Cell tickedCell = BlackCell(ticked);
    ASSERT_FALSE(tickedCell.Empty());
    const Cell boxPart{0, 0, BoxEnd(ticked), ticked.height};
    const std::uint32_t background = BackgroundOf(ticked);
    const driver::Capture tickedBox = Crop(ticked, boxPart);
    EXPECT_NE(std::count_if(tickedBox.pixels.begin(), tickedBox.pixels.end(),
                            [&](std::uint32_t pixel) { return pixel != background; }),
              0)
        << testing::PrintToString(driver::SaveCapture(ticked, "ticked"));

    const auto clickedTo = [&](bool tick, driver::Capture& box) {
        EXPECT_EQ(app.Press(IDC_CH0 + channel), driver::Outcome::Handled);
        EXPECT_EQ(driver::IsChecked(driver::Control(dialog, IDC_CH0 + channel)), tick);
        return driver::WaitUntil([&] {
            box = PaintedBox(dialog, channel);
            return (Crop(box, boxPart).pixels == tickedBox.pixels) == tick;
        });
    };
    driver::Capture unticked;
    EXPECT_TRUE(clickedTo(false, unticked))
        << testing::PrintToString(driver::SaveCapture(unticked, "unticked"));
    EXPECT_EQ(Crop(unticked, BlackCell(unticked)).pixels, Crop(ticked, tickedCell).pixels);

    driver::Capture tickedAgain;
    EXPECT_TRUE(clickedTo(true, tickedAgain))
        << testing::PrintToString(driver::SaveCapture(tickedAgain, "ticked-again"));
    EXPECT_EQ(Crop(tickedAgain, BlackCell(tickedAgain)).pixels, Crop(ticked, tickedCell).pixels);

    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

}  // namespace
