// The two forms of painting side by side: the same half buffer painted with
// the mean lines on a DIB section's rows (the program's form) and with
// everything through the device context, pixel by pixel. The drawing
// library draws the same calls in both, but rasterises a one-pixel line on
// a bitmap's rows differently from a line stroked through a device context;
// every other pixel must match exactly.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "paint_fixture_win.h"
#include "plot/gdi_holders_win.h"
#include "plot/paint_plot_win.h"
#include "plot/top_down_bitmap_win.h"
#include "plot/plot_layout.h"
#include "traces/channel_colours.h"

namespace {

constexpr int kWidth = kPlotWidth;
constexpr int kHeight = kPlotHeight;

using Picture = std::vector<std::uint32_t>;  // 0x00RRGGBB, top row first

// A mean line's pixels carry its pen's colour exactly: the pens are opaque,
// and no blend of the translucent fills reaches a full channel colour.
bool IsLineColour(std::uint32_t pixel) {
    for (std::uint32_t colourRef : ChannelColours) {
        if (pixel == (ArgbOf(colourRef, 0) & 0xFFFFFF)) return true;
    }
    return false;
}

// Within two pixels: where lines cross, a step of one may fall two rows
// apart in the two forms.
bool HasNearbyColour(const Picture& picture, int x, int y, std::uint32_t colour) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && picture[ny * kWidth + nx] == colour) return true;
        }
    return false;
}

class PaintForms : public testing::TestWithParam<double>, protected PaintFixture {
protected:
    static void SetUpTestSuite() { StartDrawingLibrary(); }
    static void TearDownTestSuite() { StopDrawingLibrary(); }

    // Paints into a target like the one WM_DRAWITEM hands over, with a back
    // buffer of the given form made afresh, and reads the target back.
    Picture PaintWith(BackBuffer form) {
        ReleasePlotPaint(paint);
        const WindowDc screen(nullptr);
        const MemoryDc memory(screen.dc);
        const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.dc, kWidth, kHeight));
        const GdiObject<HFONT> font(
            CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
        const Selection fontSelection(memory.dc, font.handle);
        SetBkColor(memory.dc, GetSysColor(COLOR_BTNFACE));
        {
            const Selection bitmapSelection(memory.dc, bitmap.handle);
            PaintInto(memory.dc, form);
        }
        // GetDIBits wants the bitmap free.
        BITMAPINFO info = TopDownBitmapInfo(kWidth, kHeight);
        Picture picture(kWidth * kHeight);
        GetDIBits(memory.dc, bitmap.handle, 0, kHeight, picture.data(), &info, DIB_RGB_COLORS);
        for (std::uint32_t& pixel : picture) pixel &= 0xFFFFFF;
        return picture;
    }
};

TEST_P(PaintForms, SamePictureUpToTheLinesRasterising) {
    ASSERT_TRUE(DeliverNoisySines(GetParam()));
    const Picture dib = PaintWith(BackBuffer::DibSection);
    const Picture compatible = PaintWith(BackBuffer::CompatibleBitmap);

    int linePixels = 0, lineDifferences = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t a = dib[y * kWidth + x];
            const std::uint32_t b = compatible[y * kWidth + x];
            if (IsLineColour(a) || IsLineColour(b)) {
                ++linePixels;
                if (a == b) continue;
                ++lineDifferences;
                // Each form's line pixel lies near the other form's line, or
                // where lines cross, under another line of the other form.
                if (IsLineColour(a) && !IsLineColour(b)) {
                    EXPECT_TRUE(HasNearbyColour(compatible, x, y, a)) << "DIB line pixel " << x << ", " << y;
                }
                if (IsLineColour(b) && !IsLineColour(a)) {
                    EXPECT_TRUE(HasNearbyColour(dib, x, y, b)) << "compatible line pixel " << x << ", " << y;
                }
                continue;
            }
            ASSERT_EQ(a, b) << "at " << x << ", " << y;
        }
    }
    ASSERT_GT(linePixels, 1000) << "the mean lines must be drawn";
    // What differs, for the record: the lines' end points and the steps of
    // sloped lines.
    RecordProperty("line_pixels", linePixels);
    RecordProperty("line_pixels_that_differ", lineDifferences);
    std::printf("%d line pixels, %d of them differ\n", linePixels, lineDifferences);
}

// 2 MS/s: 1,024 columns with envelope, band and mean; 20,000 Sa/s: 1,792
// columns of mean lines only.
INSTANTIATE_TEST_SUITE_P(WorstCases, PaintForms, testing::Values(2000000.0, 20000.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return info.param > 1e6 ? "TwoMegasamples" : "TwentyKilosamples";
                         });

}  // namespace
