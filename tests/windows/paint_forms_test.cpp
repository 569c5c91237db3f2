// The two forms of painting side by side: the same half buffer painted with
// the mean lines on a DIB section's rows (the program's form) and with
// everything through the device context, pixel by pixel. The drawing
// library draws the same calls in both, but rasterises a one-pixel line on
// a bitmap's rows differently from a line stroked through a device context;
// every other pixel must match exactly.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"
#include "plot/gdi_holders_win.h"
#include "plot/paint_plot_win.h"
#include "plot/top_down_bitmap_win.h"
#include "plot/plot_layout.h"
#include "traces/channel_colours.h"

namespace {

// The plot control of the main dialog at 96 DPI.
constexpr int kWidth = 613;
constexpr int kHeight = 284;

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

ULONG_PTR drawingToken = 0;

class PaintForms : public testing::TestWithParam<double> {
protected:
    static void SetUpTestSuite() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&drawingToken, &input, nullptr);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(drawingToken); }

    void SetUp() override {
        state.plotRect = DataAreaOf(kWidth, kHeight, layout);
        state.xAxis.map = &xMap;
        state.yAxis.map = &yMap;
    }

    void TearDown() override {
        for (ChannelTrace& trace : state.traces) trace.ReleaseDrawingObjects();
        ReleaseAcquisition(state);
        ReleasePlotPaint(paint);
    }

    // All four channels at the rate, each a near full-scale sine of its own
    // frequency with noise: envelopes and bands cross each other and the
    // mean lines run at every slope.
    void DeliverSines(double rate) {
        state.channelMask = 15;
        state.rangeCode = kRangeBipolar10V;
        state.block.actualRate = rate;
        BuildChannelList(state);
        std::int32_t readCount = 0;
        ASSERT_TRUE(PrepareAcquisition(state, readCount));
        SampleBlock& block = state.block;
        for (int i = 0; i < block.channelCount; ++i) state.traces[i].SetColour(block.channels[i]);
        std::uint32_t noise = 12345;
        for (std::int32_t s = 0; s < block.scansPerHalf; ++s) {
            for (int j = 0; j < block.channelCount; ++j) {
                noise = noise * 1664525u + 1013904223u;
                const double phase = 6.283185307179586 * (j + 1) * s / block.scansPerHalf;
                const double counts = 30000.0 * std::sin(phase) + static_cast<int>(noise >> 22) - 512;
                block.data[s * block.channelCount + j] = static_cast<std::int16_t>(std::lround(counts));
            }
        }
        ProcessHalfBuffer(state);
        PublishFrame(state);
    }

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
            PaintPlotFrom(paint, state, ClientSize{kWidth, kHeight}, memory.dc, layout, form);
        }
        // GetDIBits wants the bitmap free.
        BITMAPINFO info = TopDownBitmapInfo(kWidth, kHeight);
        Picture picture(kWidth * kHeight);
        GetDIBits(memory.dc, bitmap.handle, 0, kHeight, picture.data(), &info, DIB_RGB_COLORS);
        for (std::uint32_t& pixel : picture) pixel &= 0xFFFFFF;
        return picture;
    }

    std::unique_ptr<AppState> record = std::make_unique<AppState>();
    AppState& state = *record;
    LinearMap xMap{1.0f, 0.0f};
    LinearMap yMap{1.0f, 0.0f};
    PlotPaint paint;
    PlotLayout layout;
};

TEST_P(PaintForms, SamePictureUpToTheLinesRasterising) {
    DeliverSines(GetParam());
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
