#include "scaling/units.h"

#include <cwchar>

ShownUnit TimeUnitFor(double spanSeconds) {
    // A span that is not a number stays in seconds.
    if (!(spanSeconds < 10.0)) return ShownUnit{0, L"", L"s"};
    if (!(spanSeconds * 1e3 < 10.0)) return ShownUnit{1, L"m", L"ms"};
    return ShownUnit{2, L"\u00B5", L"\u00B5s"};
}

double InUnit(double value, ShownUnit unit) {
    for (int i = 0; i < unit.thousands; ++i) value *= 1000.0;
    return value;
}

ShownUnit VoltUnitFor(float bound) {
    if (bound < kMillivoltsBelow) return ShownUnit{1, L"m", L"mV"};
    return ShownUnit{0, L"", L"V"};
}

int FormatFixed(wchar_t* out, std::size_t size, double value, int decimals) {
    const int count = std::swprintf(out, size, L"%.*f", decimals, value);
    // A number cut short reads as another number. Some run-time libraries
    // return the length they would have written instead of a negative count,
    // and leave the buffer unterminated.
    if (count < 0 || static_cast<std::size_t>(count) >= size) {
        if (size > 0) out[size - 1] = L'\0';
        return -1;
    }
    const bool negativeZero = out[0] == L'-' && out[1 + std::wcsspn(out + 1, L"0.")] == L'\0';
    if (!negativeZero) return count;
    std::wmemmove(out, out + 1, static_cast<std::size_t>(count));
    return count - 1;
}
