// The zoom's spans and offsets: every step in and out, the pan, the
// clamping at the picture's edges and the triggered offset.
#include <gtest/gtest.h>

#include "zoom/time_zoom.h"

namespace {

// Zooms are plain values, a factor and an offset: stepping, panning or fitting to a span returns a
// new one, and SpanOf turns it into the first scan and count shown of a given picture.
// ColumnsOfSpan then divides that span into columns, from which scans and x coordinates are mapped
// to each other. The tests follow this path with exact numbers. Most use this picture of 65,536
// scans, whose reference point is scan 0, so that an offset equals the first scan shown.
constexpr ZoomPicture kWhole{65536, 0};

TEST(TimeZoomTest, EachStepHalvesTheSpanDownToAboutTenScans) {
    TimeZoom zoom;
    std::int32_t expected = 65536;
    EXPECT_EQ(expected, SpanOf(zoom, kWhole).count);
    for (int step = 0; step < 12; ++step) {
        zoom = ZoomIn(zoom, kWhole, 0.0);
        expected /= 2;
        EXPECT_EQ(expected, SpanOf(zoom, kWhole).count);
    }
    // 65536 / 2^12 = 16; a thirteenth halving would leave 8 scans, fewer than ten.
    EXPECT_EQ(16, SpanOf(zoom, kWhole).count);
    EXPECT_EQ(4096, zoom.factor);
    EXPECT_EQ(4096, ZoomIn(zoom, kWhole, 0.0).factor) << "the deepest zoom stays";
    for (int step = 0; step < 12; ++step) zoom = ZoomOut(zoom, kWhole, 0.0);
    EXPECT_FALSE(Zoomed(zoom));
    EXPECT_EQ(0, ZoomOut(zoom, kWhole, 0.0).offset);
}

// The factor is the largest power of two that leaves ten scans or more: 768 / 64 = 12 passes, 768
// / 128 = 6 does not. It stays at 1 even for a picture of 9 scans.
TEST(TimeZoomTest, DeepestFactorKeepsAtLeastTenScans) {
    const struct {
        std::int32_t scans;
        std::int32_t factor;
    } cases[] = {{65536, 4096}, {256, 16}, {768, 64}, {65280, 4096}, {19, 1}, {20, 2}, {9, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.scans);
        EXPECT_EQ(row.factor, DeepestFactor(row.scans));
    }
}

// A step halves or doubles the distance from the span's start to the pointer's scan. Zooming in at
// 20480 on a span from 16384 turns 4096 into 2048, so the new span begins at 18432. Clamping comes
// on top: out at 65000 from 49152 would begin at 33304, but 32768 is the last start for that
// width.
TEST(TimeZoomTest, TheScanAtThePointerStaysWhereItIs) {
    const struct {
        const char* desc;
        TimeZoom from;
        double about;
        bool in;
        ShownSpan expected;
    } cases[] = {
        {"in about the left edge", {}, 0.0, true, {0, 32768}},
        {"in about the right edge", {}, 65536.0, true, {32768, 32768}},
        {"in about a quarter", {}, 16384.0, true, {8192, 32768}},
        {"in about a point of a zoomed span", {4, 16384}, 20480.0, true, {18432, 8192}},
        {"out about the span's middle", {4, 16384}, 24576.0, false, {8192, 32768}},
        {"out near the end clamps at the edge", {4, 49152}, 65000.0, false, {32768, 32768}},
        {"out near the start clamps at the edge", {4, 0}, 100.0, false, {0, 32768}},
        {"in past the picture's end clamps", {}, 70000.0, true, {32768, 32768}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.desc);
        const TimeZoom zoom = row.in ? ZoomIn(row.from, kWhole, row.about) : ZoomOut(row.from, kWhole, row.about);
        const ShownSpan span = SpanOf(zoom, kWhole);
        EXPECT_EQ(row.expected.first, span.first);
        EXPECT_EQ(row.expected.count, span.count);
    }
}

TEST(TimeZoomTest, PanningStopsAtThePicturesEdges) {
    // Shows 65536 / 4 = 16384 scans, so 49152 is the last possible start. Panning by INT32_MAX
    // must reach it too, although 8192 + INT32_MAX does not fit in 32 bits.
    const TimeZoom x4{4, 8192};
    const struct {
        const char* desc;
        std::int32_t scans;
        std::int32_t first;
    } cases[] = {
        {"later", 1000, 9192},          {"earlier", -1000, 7192},      {"past the start", -20000, 0},
        {"past the end", 60000, 49152}, {"far past the end", INT32_MAX, 49152},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(row.first, SpanOf(Pan(x4, kWhole, row.scans), kWhole).first);
    }
    EXPECT_FALSE(Zoomed(Pan(TimeZoom{}, kWhole, 100))) << "the whole picture does not pan";
}

TEST(TimeZoomTest, ATriggeredPictureKeepsTheSpanAtItsOffsetFromTheTriggerPoint) {
    // The trigger point a tenth into the picture; the span begins 100 scans
    // before it.
    const ZoomPicture triggered{65536, 6553};
    // The offset is counted from the trigger point: 6453 - 6553 = -100.
    const TimeZoom zoom = ZoomShowing(TimeZoom{16, 0}, triggered, ShownSpan{6453, 4096});
    EXPECT_EQ(-100, zoom.offset);
    EXPECT_EQ(6453, SpanOf(zoom, triggered).first);
    // Moved to the middle, the trigger point takes the span with it.
    EXPECT_EQ(32668, SpanOf(zoom, ZoomPicture{65536, 32768}).first);
    // Near the end, the span stops at the picture's edge but keeps its offset.
    const ZoomPicture late{65536, 65000};
    // 65000 - 100 = 64900 would run past the end with 4096 scans. SpanOf clamps only the span it
    // returns, so a later picture with an earlier trigger point gets its 100 scans back.
    EXPECT_EQ(65536 - 4096, SpanOf(zoom, late).first);
    EXPECT_EQ(-100, zoom.offset);
    // Untriggered pictures count from their first scan.
    EXPECT_EQ(0, SpanOf(zoom, ZoomPicture{65536, 0}).first);
}

TEST(TimeZoomTest, ColumnsFollowThePlansRule) {
    // Every plan's picture: scans of a multiple of 256, decimation scans /
    // 1024 (at least 1), columns scans / decimation.
    for (std::int32_t scans = 256; scans <= 65536; scans += 256) {
        // Rounding down lets the columns exceed 1,024: 1,792 scans keep decimation 1 and give
        // 1,792 columns, 2,816 scans have decimation 2 and give 1,408.
        const std::int32_t decimation = (scans >> 10) == 0 ? 1 : scans >> 10;
        const SpanColumns columns = ColumnsOfSpan(ShownSpan{0, scans}, 1024);
        ASSERT_EQ(decimation, columns.decimation) << scans;
        ASSERT_EQ(scans / decimation, columns.columns) << scans;
    }
    // Fewer scans than pixels: one column a scan, with the span's first scan carried along.
    const SpanColumns few = ColumnsOfSpan(ShownSpan{100, 16}, 1024);
    EXPECT_EQ(1, few.decimation);
    EXPECT_EQ(16, few.columns);
    EXPECT_EQ(100, few.first);
}

TEST(TimeZoomTest, ScansAndXMapBothWays) {
    const PixelRect plot{44, 8, 1068, 276};  // 1,024 px
    const SpanColumns x2 = ColumnsOfSpan(ShownSpan{1000, 32768}, 1024);
    EXPECT_DOUBLE_EQ(44.0, XOfScan(x2, plot, 1000.0));
    // Decimation is 32768 / 1024 = 32, so this is the first scan of column 1023. It lies on 1067,
    // the last pixel inside the area, as the right edge is exclusive.
    EXPECT_DOUBLE_EQ(1067.0, XOfScan(x2, plot, 1000.0 + 1023 * 32));
    const SpanColumns samples = ColumnsOfSpan(ShownSpan{500, 16}, 1024);
    // Sixteen columns have 15 gaps across 1,023 pixels, so neighbouring scans lie 68.2 pixels
    // apart.
    EXPECT_DOUBLE_EQ(44.0 + 1023.0 / 15, XOfScan(samples, plot, 501.0));
    // Fractional scans such as 1234.5 must survive the round trip, so neither direction may round
    // to a column or pixel.
    for (double scan : {1000.0, 1234.5, 33000.0}) EXPECT_NEAR(scan, ScanAtX(x2, plot, XOfScan(x2, plot, scan)), 1e-9);
    for (double x : {44.0, 300.25, 1067.0}) EXPECT_NEAR(x, XOfScan(samples, plot, ScanAtX(samples, plot, x)), 1e-9);
}

}  // namespace
