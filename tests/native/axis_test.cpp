// The time axis following the data area and columns, the value axis's
// autoscale, and the change flags that decide on a refit.
#include <gtest/gtest.h>

#include "device/device_library.h"
#include "acquisition/plan.h"
#include "scaling/axis.h"

namespace {

// Left, top, right, bottom, with right and bottom exclusive: the tests below expect the last
// column at 399 and the last row at 299.
const PixelRect kPlotRect{44, 8, 400, 300};

// A map whose fit no range can produce: it stays only while nothing
// refits the map.
constexpr float kUnfitted = 12345.0f;
void MarkUnfitted(LinearMap& map) { map = LinearMap{kUnfitted, kUnfitted}; }
// A change in either field counts as a refit, so a map only partly rewritten is noticed too.
bool Refitted(const LinearMap& map) { return map.factor != kUnfitted || map.offset != kUnfitted; }

TEST(AxisTest, TimeAxisFollowsDataAreaAndColumns) {
    Axis x{};

    EXPECT_TRUE(x.Update(kPlotRect, 1792)) << "all bounds start at 0";
    EXPECT_EQ(44.0f, x.pixel.lo);
    EXPECT_EQ(399.0f, x.pixel.hi);
    EXPECT_EQ(0.0f, x.value.lo);
    EXPECT_EQ(1791.0f, x.value.hi);
    EXPECT_EQ(44.0, x.Map(0));
    // Column 1791, not 1792, must land on the last pixel: the value range runs from 0 to columns -
    // 1.
    EXPECT_EQ(399.0, x.Map(1791));

    MarkUnfitted(x.map);
    EXPECT_FALSE(x.Update(kPlotRect, 1792));
    EXPECT_FALSE(Refitted(x.map)) << "no refit without a change";

    // The same rectangle with fewer columns: a changed value range alone must be reported and
    // refit the map, so that column 1023 now takes the right edge.
    EXPECT_TRUE(x.Update(kPlotRect, 1024));
    EXPECT_TRUE(Refitted(x.map));
    EXPECT_EQ(399.0, x.Map(1023));
}

TEST(AxisTest, ValueAxisMapsItsRangeOntoTheDataAreaRows) {
    Axis y{};
    const float vpc[] = {VoltsPerCountFor(kRangeBipolar2V)};
    const RawRange twoVolts[] = {{-32768, 0}};
    const RawRange pointFourVolts[] = {{0, 6554}};

    // -32768 counts at 2 / 32768 V each are exactly -2 V, which the 2 V bound still holds without
    // moving up to 5 V.
    EXPECT_TRUE(y.Autoscale(kPlotRect, 1, twoVolts, vpc));
    EXPECT_EQ(299.0f, y.pixel.lo);
    EXPECT_EQ(8.0f, y.pixel.hi);
    EXPECT_EQ(-2.0f, y.value.lo);
    EXPECT_EQ(2.0f, y.value.hi);
    // Rows grow downwards, so pixel.lo is the bottom row and the factor is negative: (8 - 299) /
    // (2 - -2) = -72.75. The offset is the row of 0 V: 299 - 2 * 72.75 = 153.5.
    EXPECT_EQ(-72.75f, y.map.factor);
    EXPECT_EQ(153.5f, y.map.offset);
    EXPECT_EQ(8.0, y.Map(2));
    EXPECT_EQ(153.5, y.Map(0));
    EXPECT_EQ(299.0, y.Map(-2));

    MarkUnfitted(y.map);
    EXPECT_FALSE(y.Autoscale(kPlotRect, 1, twoVolts, vpc));
    EXPECT_FALSE(Refitted(y.map)) << "no refit without a change";
    // 6554 counts at +-2 V are 0.40002 V, so the bound falls from 2 V to 0.5 V, and this change
    // must refit the map.
    EXPECT_TRUE(y.Autoscale(kPlotRect, 1, pointFourVolts, vpc));
    EXPECT_EQ(0.5f, y.value.hi);
    EXPECT_TRUE(Refitted(y.map));
}

TEST(AxisTest, AutoscaleTable) {
    const float tenVolt = VoltsPerCountFor(kRangeBipolar10V);
    const float twoVolt = VoltsPerCountFor(kRangeBipolar2V);
    struct Case {
        const char* desc;
        int channelCount;
        RawRange raw[2];
        float vpc[2];
        float bound;
    } cases[] = {
        {"silence at 10 V", 1, {{0, 0}}, {tenVolt}, 0.002f},
        {"no channels: the floor decides", 0, {}, {}, 0.002f},
        {"+-100 counts at 10 V", 1, {{-100, 100}}, {tenVolt}, 0.05f},
        {"1.00006 V", 1, {{0, 3277}}, {tenVolt}, 2.0f},
        {"2.00012 V", 1, {{0, 6554}}, {tenVolt}, 5.0f},
        {"full scale at 10 V", 1, {{-32768, 32767}}, {tenVolt}, 10.0f},
        {"negative peak larger", 1, {{-32768, 100}}, {tenVolt}, 10.0f},
        {"100 counts at 2 V", 1, {{0, 100}}, {twoVolt}, 0.01f},
        {"-0.40002 V at 2 V", 1, {{-6554, 0}}, {twoVolt}, 0.5f},
        {"full scale at 2 V", 1, {{0, 32767}}, {twoVolt}, 2.0f},
        {"each channel with its own scale", 2, {{0, 3277}, {-32768, 0}}, {tenVolt, twoVolt}, 2.0f},
        {"the 2 V channel's counts would say 10 V", 2, {{0, 100}, {-32768, 0}}, {tenVolt, twoVolt}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // A fresh axis for each row, so that no bound carries over from the row before.
        Axis y{};
        y.Autoscale(kPlotRect, c.channelCount, c.raw, c.vpc);
        // The range stays symmetric about zero, even where the signal has one sign: {0, 100} at 2
        // V peaks at 0.0061 V and gives -0.01 to 0.01 V.
        EXPECT_EQ(-c.bound, y.value.lo);
        EXPECT_EQ(c.bound, y.value.hi);
    }
}

TEST(AxisTest, AutoscaleHasNoMemory) {
    // A peak of 0.9 V and 1.1 V in turn: every switch is reported.
    const float vpc[] = {VoltsPerCountFor(kRangeBipolar10V)};
    const RawRange low[] = {{0, 2949}};   // 0.89996 V
    const RawRange high[] = {{0, 3604}};  // 1.09985 V
    Axis y{};
    // Settles the axis on +-1 V first, so that each pass of the loop, the first included, starts
    // with a switch from 1 V to 2 V.
    y.Autoscale(kPlotRect, 1, low, vpc);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(y.Autoscale(kPlotRect, 1, high, vpc));
        EXPECT_EQ(2.0f, y.value.hi);
        // The smaller peak must narrow the range at once; an axis that held on to its wider range
        // would return false here and stay at 2 V.
        EXPECT_TRUE(y.Autoscale(kPlotRect, 1, low, vpc));
        EXPECT_EQ(1.0f, y.value.hi);
    }
}

}  // namespace
