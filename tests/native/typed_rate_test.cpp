/*
 * Checks how ReadTypedRate turns typed text into a rate. A table of texts goes through it first: a
 * whole number comes back within 1,000 to 2,000,000, with a flag that tells whether a bound
 * replaced it, and other text is refused. A second test makes the space a separator, which must
 * then be told from padding.
 */
#include "ui/typed_rate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
    const char* desc;
    std::wstring text;
    bool isNumber;
    std::int32_t rate;  // when it is one
    // True only when the number lay outside the bounds: 999 becomes 1000 and is held, while 1000
    // itself is not.
    bool held;
    wchar_t separator = L',';
};

TEST(TypedRate, AWholeNumberIsHeldWithinTheModulesRatesAndAnythingElseIsNoNumber) {
    // 4294968296 cut to 32 bits would be 1000, a valid rate with no sign of the overflow. The last
    // row passes the top long before its letters, so reading must go on to the end of the text
    // before it is accepted.
    const Row rows[] = {
        {"in range", L"150000", true, 150000, false},
        {"the bottom", L"1000", true, 1000, false},
        {"the top", L"2000000", true, 2000000, false},
        {"as the spin control writes it", L"1,500,000", true, 1500000, false},
        {"spaces around, a plus sign", L" +30000 ", true, 30000, false},
        {"another locale's separator", L"20.000", true, 20000, false, L'.'},
        {"just above the top", L"2000001", true, 2000000, true},
        {"a tenth too many digits", L"5000000", true, 2000000, true},
        {"eight digits", L"12345678", true, 2000000, true},
        {"2^32 + 1000, no wrap to 1,000", L"4294968296", true, 2000000, true},
        {"three hundred digits", std::wstring(300, L'7'), true, 2000000, true},
        {"just below the bottom", L"999", true, 1000, true},
        {"zero", L"0", true, 1000, true},
        {"negative", L"-5000", true, 1000, true},
        {"a huge negative", L"-" + std::wstring(40, L'9'), true, 1000, true},
        {"empty", L"", false, 0, false},
        {"spaces", L"   ", false, 0, false},
        {"letters", L"fast", false, 0, false},
        {"a unit after it", L"20k", false, 0, false},
        {"a fraction", L"1500.5", false, 0, false},
        {"a point that is no separator here", L"20.000", false, 0, false},
        {"a sign alone", L"-", false, 0, false},
        {"a separator first", L",1000", false, 0, false},
        {"a separator last", L"1000,", false, 0, false},
        {"two separators", L"1,,000", false, 0, false},
        {"a space inside", L"20 000", false, 0, false},
        {"digits, then letters", std::wstring(150, L'5') + std::wstring(150, L'x'), false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const TypedRate typed = ReadTypedRate(row.text.c_str(), row.separator);
        EXPECT_EQ(row.isNumber, typed.isNumber);
        // Refused rows give 0 and false only as fillers, which are not compared.
        if (!row.isNumber) continue;
        EXPECT_EQ(row.rate, typed.rate);
        EXPECT_EQ(row.held, typed.held);
    }
}

// A locale whose thousands separator is a space groups with it; a trailing
// space is still only a space.
TEST(TypedRate, ASpaceCanBeTheSeparator) {
    // The last space is padding here, unlike the comma that ends "1000," and makes it no number.
    EXPECT_EQ(1500000, ReadTypedRate(L"1 500 000 ", L' ').rate);
    EXPECT_FALSE(ReadTypedRate(L"1 500 x", L' ').isNumber);
}

}  // namespace
