// The sample rates the module can be asked for, and the rate that a typed
// text asks for. Platform-free, so that the rules are checked without a
// window.
#pragma once

#include <cstdint>

// The USB-1210's rates; the rate field's spin control stops at them.
constexpr std::int32_t kMinRate = 1000;
constexpr std::int32_t kMaxRate = 2000000;

struct TypedRate {
    bool isNumber;      // false: the text is no whole number
    std::int32_t rate;  // the number, held within kMinRate..kMaxRate
    bool held;          // the number lay outside them
};

// Reads the whole text: a whole number with an optional sign, spaces around
// it, and digits that the thousands separator may group, as the spin control
// writes "20,000". Anything else, an empty text included, is no number.
TypedRate ReadTypedRate(const wchar_t* text, wchar_t thousandsSeparator);
