// 1-2-5 rounding with label decimals, and round-to-nearest-even.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scaling/nice_step.h"

namespace {

// The expected digits are -p for a step of m × 10^p with m of 0.2, 0.5 or 1, and 0 once p is
// positive: 0.012 gives 0.2 × 10^-1, so 1, and 0.0005 gives 0.5 × 10^-3, so 3.
TEST(NiceStepTest, SmallestOneTwoFiveValueNotBelowX) {
    struct Case { double x, step; std::int32_t digits; } cases[] = {
        {0.0005, 0.0005, 3},
        {0.001, 0.001, 3},
        {static_cast<double>(0.001f), 0.002, 2},  // the float lies just above 0.001
        {0.0015, 0.002, 2},
        {0.012, 0.2 * 0.1, 1},  // m × 10^p rounds once: 0.020000000000000004
        {0.05, 0.05, 1},
        {0.15, 0.2, 0},
        {0.2, 0.2, 0},
        {0.21, 0.5, 0},
        {0.3, 0.5, 0},
        {0.5, 0.5, 0},
        {1, 1, 0},
        {2.5, 5, 0},
        {8.96, 10, 0},
        {10, 10, 0},
        {11, 20, 0},
        {89.6, 100, 0},
        {1e-300, 1e-300, 300},
        {3e-300, 5e-300, 299},
        {1e300, 1e300, 0},
        {1.5e300, 0.2 * 1e301, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        // No case expects -99, so a call that leaves digits unwritten fails.
        std::int32_t digits = -99;
        // Exactly: the powers of ten are the correctly rounded ones on
        // every build, whatever the run-time library's pow gives.
        EXPECT_EQ(c.step, NiceStep(c.x, &digits));
        EXPECT_EQ(c.digits, digits);
        // The digits pointer may be left out, and the step must not depend on it.
        EXPECT_EQ(c.step, NiceStep(c.x));
    }
}

TEST(NiceStepTest, NonPositiveOrNaNGivesOneAndLeavesDigits) {
    for (double x : {0.0, -1.0, -0.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(x);
        // A caller that may pass such an x has to give digits a value beforehand.
        std::int32_t digits = 7;
        EXPECT_EQ(1.0, NiceStep(x, &digits));
        EXPECT_EQ(7, digits);
    }
}

TEST(RoundToIntTest, NearestWithTiesToEven) {
    struct Case { double x; std::int64_t rounded; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1791.6, 1792},
        {19999.5, 20000}, {20000.5, 20000}, {2.4999999999999996, 2}, {-0.4, 0},
        // Either side of 2^51, where the rounding changes its way.
        {2251799813685247.5, 2251799813685248}, {-2251799813685247.5, -2251799813685248},
        {2251799813685248.5, 2251799813685248}, {4503599627370497.0, 4503599627370497},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.rounded, RoundToInt(c.x));
    }
    EXPECT_EQ(-1, RoundToInt32(4294967295.0)) << "callers read the low 32 bits";
}

}  // namespace
