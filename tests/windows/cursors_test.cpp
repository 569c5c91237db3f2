// The cursors as a user puts them on the plot: chosen in the plot's menu,
// placed by a click and a Shift+click, moved with Tab and the arrow keys,
// read off their table, copied with Copy data, and gone again with Off.
// CH0 alone at 20,000 Sa/s: one scan a column, 1,792 columns, a 1 kHz sine
// of 20 scans a period.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plot/cursor_drawing_win.h"
#include "plot/cursor_table.h"
#include "plot/top_down_bitmap_win.h"
#include "screen_font.h"
#include "split_text.h"
#include "trigger_scope.h"

namespace {

using trigger_scope::Geometry;
using trigger_scope::kColumns;

constexpr double kRate = 20000.0;
constexpr const char* kSine = "ch0=sine,1000,0.8,0,0";  // under a value axis of +-1 V
constexpr float kBound = 1.0f;
constexpr std::uint32_t kWhite = ArgbOf(kCursorColour, 0);

struct CursorUser : trigger_scope::Scope {
    CursorUser() : Scope(kSine) {}
    // The pointer leaves the window, as it found it.
    ~CursorUser() { SetCursorPos(0, 0); }

    // Started and held, the time cursors on and put on columns a and b by a
    // click and a Shift+click; the data area's geometry.
    Geometry HeldWithCursorsNear(int a, int b) {
        const Geometry g = StartHeld();
        ChooseAt(Centre(g), L"ct");
        Place(g, g.ColumnX(a), g.ColumnX(b));
        return g;
    }
    // Started, held, and the data area's geometry read off the picture.
    Geometry StartHeld() {
        StartChannelZero();
        Hold(200);
        return trigger_scope::GeometryOf(Picture());
    }
    driver::Capture Picture() {
        driver::WaitUntilPainted(dialog);
        return driver::CapturePlot(dialog);
    }
    POINT Centre(const Geometry& g) const { return POINT{(g.plot.left + g.plot.right) / 2, g.plot.top + 40}; }
    // The column that a click at x puts a cursor on: the nearest, as the
    // time axis maps the columns.
    static int ColumnAt(const Geometry& g, int x) {
        const double width = g.plot.right - 1 - g.plot.left;
        return static_cast<int>(std::nearbyint((x - g.plot.left) * (kColumns - 1) / width));
    }
    // The held cursor, put at `column` from the one it is on by the arrows.
    void MoveHeld(int from, int column) { Key(column > from ? VK_RIGHT : VK_LEFT, std::abs(column - from)); }
    // A by a click at x, B by a Shift+click; the columns they went to.
    std::pair<int, int> Place(const Geometry& g, int xA, int xB) {
        driver::ClickPlot(dialog, POINT{xA, g.plot.top + 60});
        driver::ClickPlot(dialog, POINT{xB, g.plot.top + 60}, MK_SHIFT);
        return {ColumnAt(g, xA), ColumnAt(g, xB)};
    }
};

// White, a cursor's colour, down a column of the data area.
int WhiteDown(const driver::Capture& picture, const Geometry& g, int x) {
    return e2e::CountColourIn(picture, kWhite, PixelRect{x, g.plot.top, x + 1, g.plot.bottom});
}

// The table that the program shows for cursors on the columns a and b of
// CH0's picture, laid out in the screen's font: its texts are made as the
// program makes them, from a reading with those scans.
struct ExpectedTable {
    ExpectedTable(const Geometry& g, int a, int b) : font(e2e::ScreenDpi()) {
        PlotPlan plan;
        plan.channelCount = 1;
        plan.actualRate = kRate;
        plan.scansPerHalf = kColumns;
        CursorReading reading;
        reading.valid = true;
        reading.entries = 1;
        reading.seconds[0] = a / kRate;
        reading.seconds[1] = b / kRate;
        Cursors cursors;
        cursors.mode = CursorMode::Time;
        texts = CursorTableTexts(plan, reading, cursors, kBound, kColumns / kRate);
        table = LayOutCursorTable(texts, kBound, g.plot, g.layout, TableFontOf(font.memory.dc));
    }
    // The table drawn as the program draws it, into a picture of the size given.
    driver::Capture Drawn(int width, int height) const {
        BITMAPINFO info = TopDownBitmapInfo(width, height);
        void* bits = nullptr;
        const GdiObject<HBITMAP> bitmap(CreateDIBSection(font.memory.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        driver::Capture drawn;
        if (!bitmap.handle || !bits) return drawn;
        const Selection selected(font.memory.dc, bitmap.handle);
        DrawTableRows(font.memory.dc, table.box, table.rows, table.rowCount);
        GdiFlush();
        drawn.width = width;
        drawn.height = height;
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int i = 0; i < width * height; ++i) drawn.pixels.push_back(pixels[i] & 0x00FFFFFF);
        return drawn;
    }
    std::wstring TimesRow() const {
        std::wstring row;
        for (const ReadoutLine& cell : texts.rows[0].cells) {
            if (!row.empty()) row += L" ";
            row += cell.text;
        }
        return row;
    }
    e2e::ScreenFont font;
    CursorTexts texts;
    CursorTable table;
};

// The pixels of a table's first row that differ between two pictures.
int TimesRowDiffers(const driver::Capture& a, const driver::Capture& b, const CursorTable& table) {
    int count = 0;
    for (int y = table.rows[0].top; y < table.rows[1].top; ++y) {
        for (int x = table.box.left; x < table.box.right; ++x) count += a.At(x, y) != b.At(x, y);
    }
    return count;
}

// The trigger puts a rising crossing of the sine at a tenth of the plot,
// column 179; the next lies 20 scans on. A click near the first places A,
// a Shift+click near the second B; Tab hands the arrows from B to A and
// back, and the arrows bring each onto its crossing. The table then reads
// Δt = 1.000 ms and 1/Δt = 1.000 kHz, and the dashed lines run there.
TEST(CursorsOnScreen, TheTableReadsOneMillisecondBetweenTwoRisingCrossings) {
    CursorUser user;
    ASSERT_NE(user.dialog, nullptr);
    user.StartChannelZero();
    user.ChooseAt(POINT{200, 100}, L"t0");  // the trigger on CH0, rising through 0 V
    Sleep(300);
    driver::PostKey(user.Control(IDC_START), VK_PAUSE);
    Sleep(200);
    const Geometry g = trigger_scope::GeometryOf(user.Picture());
    user.ChooseAt(user.Centre(g), L"ct");

    const int first = kColumns / 10, second = first + 20;
    const auto [a, b] = user.Place(g, g.ColumnX(first) + 2, g.ColumnX(second) - 1);
    user.Key(VK_TAB);
    user.MoveHeld(a, first);
    user.Key(VK_TAB);
    user.MoveHeld(b, second);

    const ExpectedTable expected(g, first, second);
    EXPECT_EQ(L"A 8.95 ms B 9.95 ms \u0394t 1.000 ms 1/\u0394t 1.000 kHz", expected.TimesRow());
    const auto differing = [&](const driver::Capture& picture) {
        return TimesRowDiffers(picture, expected.Drawn(picture.width, picture.height), expected.table);
    };
    driver::Capture shown;
    const bool read = driver::WaitUntil([&] { return (shown = user.Picture()).width > 0 && differing(shown) == 0; });
    driver::SaveCapture(shown, "cursors");
    EXPECT_TRUE(read) << "the table's first row is not the one expected: " << differing(shown) << " pixels differ";
    // Dashed: about half of each line's column is white.
    const int height = g.plot.bottom - g.plot.top;
    for (int column : {first, second}) {
        EXPECT_GT(WhiteDown(shown, g, g.ColumnX(column)), height / 4) << "no cursor at column " << column;
        EXPECT_LT(WhiteDown(shown, g, g.ColumnX(column)), height * 3 / 4) << "not dashed at column " << column;
    }
}

// The cursors on, then Off again: the held picture is as it was, pixel for
// pixel, with the voltage cursors too.
TEST(CursorsOnScreen, OffLeavesThePictureAsItWas) {
    CursorUser user;
    ASSERT_NE(user.dialog, nullptr);
    const Geometry g = user.StartHeld();
    const driver::Capture plain = user.Picture();
    ASSERT_EQ(0, e2e::CountColour(plain, kWhite));
    for (const wchar_t* mode : {L"ct", L"cv"}) {
        user.ChooseAt(user.Centre(g), mode);
        driver::Capture on;
        EXPECT_TRUE(driver::WaitUntil([&] { return e2e::CountColour(on = user.Picture(), kWhite) > 100; }))
            << "no cursors drawn";
        user.ChooseAt(user.Centre(g), L"co");
        driver::Capture off;
        EXPECT_TRUE(driver::WaitUntil([&] { return (off = user.Picture()).pixels == plain.pixels; }))
            << "Off left the picture changed: " << e2e::Difference(plain, off);
    }
}

// Zoomed in about the centre, A and B lie outside the span: each is an arrow
// at the edge on its side. The whole picture again, they are back at their
// times.
TEST(CursorsOnScreen, OutsideTheZoomedSpanACursorIsAnArrowAtItsEdge) {
    CursorUser user;
    ASSERT_NE(user.dialog, nullptr);
    const Geometry g = user.HeldWithCursorsNear(100, 1700);
    // Below the status line, which the zoom shows at the top-right.
    const int lineHeight = TableFontOf(e2e::ScreenFont(e2e::ScreenDpi()).memory.dc).lineHeight;
    const int arrowTop = g.plot.top + g.layout.tableInset + lineHeight + 2 * g.layout.tablePadding + 2;
    const int arrowBottom = arrowTop + g.layout.triggerMarkLength + 1;
    const auto arrows = [&](const driver::Capture& picture) {
        const int length = g.layout.triggerMarkLength;
        return std::make_pair(
            e2e::CountColourIn(picture, kWhite, PixelRect{g.plot.left, arrowTop, g.plot.left + length, arrowBottom}),
            e2e::CountColourIn(picture, kWhite, PixelRect{g.plot.right - length, arrowTop, g.plot.right, arrowBottom}));
    };
    driver::Capture whole;
    ASSERT_TRUE(driver::WaitUntil([&] { return WhiteDown(whole = user.Picture(), g, g.ColumnX(1700)) > 20; }));
    EXPECT_EQ(std::make_pair(0, 0), arrows(whole));

    driver::PostChar(user.Control(IDC_PLOT), L'+');
    driver::Capture zoomed;
    EXPECT_TRUE(driver::WaitUntil([&] {
        const auto [left, right] = arrows(zoomed = user.Picture());
        return left > 8 && right > 8;
    })) << "no arrows at the edges";
    driver::SaveCapture(zoomed, "zoomed");
    EXPECT_LT(WhiteDown(zoomed, g, g.ColumnX(100)), 20) << "A drawn inside the span";

    user.Key(VK_HOME);
    EXPECT_TRUE(driver::WaitUntil([&] { return user.Picture().pixels == whole.pixels; }))
        << "the whole picture again is not as before the zoom";
}

// CH0's measurements as its check box's tooltip shows them once the mouse
// rests on the box, coming from a few pixels off as a hand does, and the
// tip differs from `before`; empty when none came, after asking again as a
// user would.
std::wstring MeasurementsTip(CursorUser& user, const std::wstring& before = {}) {
    HWND box = user.Control(IDC_CH0);
    RECT client{};
    GetClientRect(box, &client);
    const POINT centre{client.right / 2, client.bottom / 2};
    return user.TooltipAt(box, centre, POINT{-3, -3},
                          [&](const std::wstring& text) { return text.rfind(L"CH0\n", 0) == 0 && text != before; });
}

// Measured between A and B, half a period of the 1 kHz sine apart, CH0
// crosses too seldom for a frequency, where the whole picture reads
// 1.000 kHz; the measurements table's channel head then reads "A–B".
TEST(CursorsOnScreen, MeasuringBetweenCursorsCoversTheScansFromAToB) {
    CursorUser user;
    ASSERT_NE(user.dialog, nullptr);
    const Geometry g = user.HeldWithCursorsNear(300, 310);
    user.ChooseAt(user.Centre(g), L"m");
    const std::wstring whole = MeasurementsTip(user);
    EXPECT_NE(std::wstring::npos, whole.find(L"Frequency  1.000 kHz")) << testing::PrintToString(whole);

    // The channels' head, empty over the whole picture.
    const e2e::ScreenFont font(e2e::ScreenDpi());
    const int left = g.plot.left + g.layout.tableInset + g.layout.tablePadding;
    const int top = g.plot.top + g.layout.tableInset + g.layout.tablePadding;
    const int width = font.WidthOf(L"A\u2013B", 3), height = TableFontOf(font.memory.dc).lineHeight;
    const auto headPixels = [&](const driver::Capture& picture) {
        const PixelRect head{left, top, left + width, top + height};
        return e2e::CountColourIn(picture, ArgbOf(kTableHeadColour, 0), head);
    };
    EXPECT_EQ(0, headPixels(user.Picture()));

    user.ChooseAt(user.Centre(g), L"b");
    driver::Capture between;
    EXPECT_TRUE(driver::WaitUntil([&] { return headPixels(between = user.Picture()) > 10; })) << "no head A–B";
    driver::SaveCapture(between, "between");
    const std::wstring part = MeasurementsTip(user, whole);
    EXPECT_NE(std::wstring::npos, part.find(L"Frequency  \u2014")) << testing::PrintToString(part);
}

// Copy data with the time cursors on pastes the scans from A to B, here
// with B before A, their times from the picture's left edge.
TEST(CursorsOnScreen, CopyDataPastesTheScansFromAToB) {
    CursorUser user;
    ASSERT_NE(user.dialog, nullptr);
    const Geometry g = user.StartHeld();
    user.ChooseAt(user.Centre(g), L"ct");
    const auto [a, b] = user.Place(g, g.plot.left + 300, g.plot.left + 120);
    ASSERT_TRUE(driver::ClearClipboard());
    user.ChooseAt(user.Centre(g), L"d");
    std::optional<std::wstring> text;
    ASSERT_TRUE(driver::WaitUntil([&] { return (text = driver::ClipboardText()).has_value(); })) << "nothing copied";
    const std::vector<std::wstring> lines = Split(*text, L"\r\n");
    ASSERT_EQ(static_cast<std::size_t>(a - b + 1 + 2), lines.size()) << "header, the scans from B to A, the end";
    EXPECT_EQ(L"t (s) at 20000 Sa/s\tCH0 (V, \u00B110 V)", lines[0]);
    wchar_t firstTime[16], lastTime[16];
    std::swprintf(firstTime, 16, L"%.5f\t", b / kRate);
    std::swprintf(lastTime, 16, L"%.5f\t", a / kRate);
    EXPECT_EQ(0u, lines[1].find(firstTime)) << lines[1];
    EXPECT_EQ(0u, lines[lines.size() - 2].find(lastTime)) << lines[lines.size() - 2];
}

}  // namespace
