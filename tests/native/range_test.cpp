// Ranges with change flags, AtLeast and the linear map's fit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scaling/linear_map.h"
#include "scaling/range.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

enum class Op { Set, Extend, Include };

struct RangeCase {
    const char* desc;
    Range start;
    Op op;
    float a, b;  // Include uses a only
    // The expected return value: true when either end was assigned, even if what was stored is
    // NaN.
    bool changed;
    Range after;
};

// NaN compares unequal to itself, so EXPECT_EQ would fail on an end that is rightly NaN. The two
// zeros compare equal, so in the -0 row only the change flag shows that nothing was written.
void ExpectSame(float expected, float actual) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_EQ(expected, actual);
    }
}

// The updates treat NaN differently. Set skips a NaN lo and leaves a held one in place, while
// Extend replaces a held NaN hi. Include of NaN on {1, 4} keeps lo at 1 but turns hi into NaN.
// Negating a comparison or swapping its operands in Range can therefore break these rows while
// ordinary values still pass.
TEST(RangeTest, UpdatesReportChangesAndFollowTheNaNRules) {
    const RangeCase cases[] = {
        {"Set with the held values writes nothing", {1, 2}, Op::Set, 1, 2, false, {1, 2}},
        {"Set changing only hi", {1, 2}, Op::Set, 1, 5, true, {1, 5}},
        {"Set changing only lo", {1, 2}, Op::Set, 0, 2, true, {0, 2}},
        {"Set NaN lo keeps lo, new hi assigned", {1, 2}, Op::Set, kNaN, 5, true, {1, 5}},
        {"Set NaN lo and same hi is no change", {1, 2}, Op::Set, kNaN, 2, false, {1, 2}},
        {"Set over a held NaN keeps it", {kNaN, 2}, Op::Set, 3, 2, false, {kNaN, 2}},
        {"Set -0 over +0 is no change", {0, 0}, Op::Set, -0.0f, 0, false, {0, 0}},
        {"Include into the empty accumulator", {kInf, -kInf}, Op::Include, 3.5f, 0, true, {3.5f, 3.5f}},
        {"Include inside the range", {1, 4}, Op::Include, 2, 0, false, {1, 4}},
        {"Include below lo", {1, 4}, Op::Include, -1, 0, true, {-1, 4}},
        {"Include above hi", {1, 4}, Op::Include, 7, 0, true, {1, 7}},
        {"Include NaN assigns hi only", {1, 4}, Op::Include, kNaN, 0, true, {1, kNaN}},
        {"Extend NaN lo assigns nothing to lo", {1, 4}, Op::Extend, kNaN, 3, false, {1, 4}},
        {"Extend both ends", {1, 4}, Op::Extend, 0, 5, true, {0, 5}},
        {"Extend of a held NaN hi assigns", {1, kNaN}, Op::Extend, 1, 3, true, {1, 3}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.desc);
        Range r = c.start;
        bool changed = false;
        switch (c.op) {
            case Op::Set: changed = r.Set(c.a, c.b); break;
            case Op::Extend: changed = r.Extend(c.a, c.b); break;
            case Op::Include: changed = r.Include(c.a); break;
        }
        EXPECT_EQ(c.changed, changed);
        ExpectSame(c.after.lo, r.lo);
        ExpectSame(c.after.hi, r.hi);
    }
}

// The empty range is inverted, lo at +inf and hi at -inf, so the first finite values replace both
// ends without a special case: -2 is below +inf and 3 is above -inf.
TEST(RangeTest, EmptyAccumulatorAndSpan) {
    Range r = EmptyRange();
    EXPECT_EQ(kInf, r.lo);
    EXPECT_EQ(-kInf, r.hi);
    EXPECT_TRUE(r.Extend(-2, 3));
    EXPECT_EQ(-2, r.lo);
    EXPECT_EQ(3, r.hi);
    // Span is taken in double from the two floats.
    EXPECT_EQ(static_cast<double>(0.3f) - static_cast<double>(0.1f), (Range{0.1f, 0.3f}.Span()));
    // Span keeps its sign, 8 - 299 = -291, so a range may run downwards. The extra parentheses are
    // needed because the macro would otherwise split its arguments at the comma inside the braces.
    EXPECT_EQ(-291.0, (Range{299, 8}.Span()));
}

TEST(RawRangeTest, UpdatesReportChanges) {
    RawRange r{1, 2};
    EXPECT_FALSE(r.Set(1, 2));
    EXPECT_TRUE(r.Set(1, 5));
    EXPECT_EQ(5, r.hi);

    // Started at (0, 0), only positive samples: zero stays inside.
    EXPECT_TRUE(r.Set(0, 0));
    // 120 raises hi only, as lo is already 0; 7 then lies within 0 to 120 and reports no change.
    EXPECT_TRUE(r.Include(120));
    EXPECT_FALSE(r.Include(7));
    EXPECT_TRUE(r.Include(300));
    EXPECT_EQ(0, r.lo);
    EXPECT_EQ(300, r.hi);

    EXPECT_TRUE(r.Extend(-32768, 32767));
    EXPECT_EQ(-32768, r.lo);
    EXPECT_EQ(32767, r.hi);
    EXPECT_FALSE(r.Extend(-5, 5));
}

// AtLeast changes its first argument in place. A NaN on either side ends with the bound assigned,
// as a test for "not at or above the bound" would give; a plain "below the bound" test would leave
// a NaN value standing.
TEST(AtLeastTest, RaisesToTheBound) {
    struct Case { const char* desc; float value, bound, after; } cases[] = {
        {"-inf raised", -kInf, -3, -3},
        {"above the bound stays", 4, 0.001f, 4},
        {"equal stays", 2, 2, 2},
        {"below raised", 0, 0.001f, 0.001f},
        {"NaN value takes the bound", kNaN, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        float v = c.value;
        AtLeast(v, c.bound);
        EXPECT_EQ(c.after, v);
    }
    // Kept out of the table because its EXPECT_EQ could not match a NaN result.
    float v = 1;
    AtLeast(v, kNaN);
    EXPECT_TRUE(std::isnan(v)) << "a NaN bound assigns";
}

TEST(LinearMapTest, FitMapsBothEnds) {
    LinearMap x;
    x.Fit(0, 1791, 44, 400);
    EXPECT_FLOAT_EQ(44.0f, static_cast<float>(x.Forward(0)));
    EXPECT_FLOAT_EQ(400.0f, static_cast<float>(x.Forward(1791)));

    LinearMap y;
    // The destination runs downwards, so the factor is negative: (8 - 299) / (2 - -2) = -72.75,
    // and the offset is 299 - (-2 x -72.75) = 153.5. Both are exact in binary, which allows
    // EXPECT_EQ here, whereas 356 / 1791 above is not.
    y.Fit(-2, 2, 299, 8);
    EXPECT_EQ(-72.75f, y.factor);
    EXPECT_EQ(153.5f, y.offset);
    EXPECT_EQ(8.0, y.Forward(2));
    EXPECT_EQ(153.5, y.Forward(0));
    EXPECT_EQ(299.0, y.Forward(-2));
    EXPECT_EQ(2.0, y.Inverse(8));
}

TEST(LinearMapTest, FitWithAnEmptySpanKeepsTheLastFit) {
    struct Case { const char* desc; float srcLo, srcHi, dstLo, dstHi; } cases[] = {
        {"empty source", 5, 5, 0, 100},
        {"empty destination", 0, 10, 50, 50},
        {"NaN source", kNaN, 1, 0, 100},
        {"NaN destination", 0, 1, 0, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // A map never fitted is the identity, and a refused fit must leave it so: 7 still maps to
        // 7.
        LinearMap fresh;
        fresh.Fit(c.srcLo, c.srcHi, c.dstLo, c.dstHi);
        EXPECT_EQ(7.0, fresh.Forward(7));

        // After a good fit, the refused one must leave both factor and offset alone, not just one
        // of them.
        LinearMap fitted;
        fitted.Fit(-2, 2, 299, 8);
        fitted.Fit(c.srcLo, c.srcHi, c.dstLo, c.dstHi);
        EXPECT_EQ(-72.75f, fitted.factor);
        EXPECT_EQ(153.5f, fitted.offset);
    }
}

}  // namespace
