/*
 * Converts between typed text and volts. ParseVolts works from the end inwards, taking off blanks,
 * the V and the prefix, then checks each remaining character before strtod sees the number.
 * VoltsText picks the unit, rounds by printing, and only then trims zeros and puts in the user's
 * separator.
 */
#include "ui/level_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

namespace {

constexpr wchar_t kMicro = L'\u00B5';
// Looks like the micro sign but is another character, so TakePrefix accepts both.
constexpr wchar_t kGreekMu = L'\u03BC';

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
    return text;
}

// The scale of a unit's prefix, which the text's end carries; 1 for none.
double TakePrefix(std::wstring_view& text) {
    // The V goes first to bare the prefix: "350 mV" becomes "350 m", then "350" with scale 1e-3.
    if (!text.empty() && (text.back() == L'V' || text.back() == L'v')) text = Trimmed(text.substr(0, text.size() - 1));
    if (text.empty()) return 1.0;
    const wchar_t last = text.back();
    double scale = 1.0;
    if (last == L'm') scale = 1e-3;
    if (last == L'u' || last == kMicro || last == kGreekMu) scale = 1e-6;
    if (scale != 1.0) text = Trimmed(text.substr(0, text.size() - 1));
    return scale;
}

}  // namespace

std::optional<double> ParseVolts(std::wstring_view text, wchar_t decimal) {
    text = Trimmed(text);
    const double scale = TakePrefix(text);
    // The number in the C locale's own notation, for strtod.
    std::string number;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) number += static_cast<char>(text[at++]);
    bool digits = false, point = false;
    for (; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (c >= L'0' && c <= L'9') {
            number += static_cast<char>(c);
            digits = true;
        } else if ((c == decimal || c == L'.') && !point) {
            number += '.';
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text, a lone sign, a lone point and a bare unit.
    if (!digits) return std::nullopt;
    const double volts = std::strtod(number.c_str(), nullptr) * scale;
    // A very long run of digits can overflow to infinity.
    if (!std::isfinite(volts)) return std::nullopt;
    return volts == 0.0 ? 0.0 : volts;  // no "-0"
}

std::wstring VoltsText(double volts, wchar_t decimal) {
    if (!std::isfinite(volts)) return L"0";
    // Chosen before rounding, so 0.0999999 V prints as "100.00" and ends as "100m".
    const bool millivolts = std::fabs(volts) < 0.1;
    char text[32];
    std::snprintf(text, sizeof text, millivolts ? "%.2f" : "%.3f", millivolts ? volts * 1000.0 : volts);
    std::string shown = text;
    while (shown.back() == '0') shown.pop_back();
    // The point stopped the trimming, so "100.000" keeps its whole zeros and becomes "100".
    if (shown.back() == '.') shown.pop_back();
    // A tiny negative value rounds to "-0.00", which trimming leaves as "-0".
    if (shown == "-0" || shown == "0") return L"0";
    std::wstring out;
    for (char c : shown) out += c == '.' ? decimal : static_cast<wchar_t>(c);
    if (millivolts) out += L'm';
    return out;
}
