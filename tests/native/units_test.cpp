// The units that the axes and the texts read off the plot share, at the
// edges where the choice turns, and the fixed-point numbers both write.
#include "scaling/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(Units, TimeAndVoltsTurnAtTheirEdges) {
    struct Row {
        const char* desc;
        ShownUnit unit;
        int thousands;
        std::wstring prefix;
        std::wstring symbol;
    };
    // The nearest float below the edge, which shows that the edge itself still reads in volts.
    const float justBelowATenth = std::nextafter(kMillivoltsBelow, 0.0f);
    const Row rows[] = {
        {"a window of 10 s", TimeUnitFor(10.0), 0, L"", L"s"},
        {"just under 10 s", TimeUnitFor(std::nextafter(10.0, 0.0)), 1, L"m", L"ms"},
        {"a window of 10 ms", TimeUnitFor(0.01), 1, L"m", L"ms"},
        {"just under 10 ms", TimeUnitFor(0.0099999), 2, L"\u00B5", L"\u00B5s"},
        {"a window that is no number", TimeUnitFor(std::numeric_limits<double>::quiet_NaN()), 0, L"", L"s"},
        {"an axis of +-0.1 V", VoltUnitFor(kMillivoltsBelow), 0, L"", L"V"},
        {"just under +-0.1 V", VoltUnitFor(justBelowATenth), 1, L"m", L"mV"},
        {"an axis not yet scaled", VoltUnitFor(0.0f), 1, L"m", L"mV"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(row.thousands, row.unit.thousands);
        EXPECT_EQ(row.prefix, row.unit.prefix);
        EXPECT_EQ(row.symbol, row.unit.symbol);
    }
}

TEST(Units, FixedPointNumbersShowNoSignOnZero) {
    struct Row {
        double value;
        int decimals;
        std::wstring text;
    };
    // The sign depends on the rounded digits, not on the value: -0.004 at two decimals is 0.00,
    // while -0.006 rounds to -0.01 and keeps its minus.
    const Row rows[] = {
        {-0.004, 2, L"0.00"},  {-0.0, 0, L"0"},       {-0.4, 0, L"0"},
        {-0.006, 2, L"-0.01"}, {-0.5, 1, L"-0.5"},    {-10.0, 0, L"-10"},
        {0.004, 2, L"0.00"},   {1.25, 3, L"1.250"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        wchar_t text[16];
        // The result is the number of characters without the terminator, 5 for -0.01.
        EXPECT_EQ(static_cast<int>(row.text.size()), FormatFixed(text, 16, row.value, row.decimals));
        EXPECT_EQ(row.text, text);
    }
    // Four places hold three characters and the terminator, too few for the five digits of 12345,
    // and the failure is reported as a negative result.
    wchar_t tooShort[4];
    EXPECT_LT(FormatFixed(tooShort, 4, 12345.0, 0), 0);
}

}  // namespace
