#include "ui/typed_rate.h"

#include <algorithm>

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

const wchar_t* SkipSpaces(const wchar_t* c) {
    while (IsSpace(*c)) ++c;
    return c;
}

}  // namespace

TypedRate ReadTypedRate(const wchar_t* text, wchar_t thousandsSeparator) {
    const TypedRate noNumber = {false, 0, false};
    const wchar_t* c = SkipSpaces(text);
    const bool negative = *c == L'-';
    if (*c == L'-' || *c == L'+') ++c;
    if (!IsDigit(*c)) return noNumber;

    // Held just above the top while reading: every longer number asks for
    // more than the module gives, and none can overflow.
    std::int64_t number = 0;
    for (;; ++c) {
        if (IsDigit(*c)) {
            number = std::min<std::int64_t>(number * 10 + (*c - L'0'), kMaxRate + 1);
        } else if (!(*c == thousandsSeparator && *c != L'\0' && IsDigit(c[1]))) {
            break;
        }
    }
    if (*SkipSpaces(c) != L'\0') return noNumber;
    if (negative) number = -number;
    const std::int64_t rate = std::clamp<std::int64_t>(number, kMinRate, kMaxRate);
    return TypedRate{true, static_cast<std::int32_t>(rate), rate != number};
}
