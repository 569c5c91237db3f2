/*
 * Writes scans as a table of text with numbers formatted by hand, so that the decimal separator
 * can be any string. DataText limits the span to the scans at hand, fixes each column's decimals
 * once, then writes the header and one line per scan. Each number is scaled to a whole number by
 * AppendNumber and spelled out by AppendFixed.
 */
#include "readout/data_text.h"

#include <cmath>
#include <cstdio>

#include "readout/readout_text.h"
#include "scaling/input_ranges.h"

namespace {

// A fixed-point number: scaled is the value times 10^decimals.
void AppendFixed(std::wstring& out, long long scaled, int decimals, const std::wstring& separator) {
    if (scaled < 0) out += L'-';
    // Negated as unsigned, because the most negative long long has no positive counterpart to
    // negate to.
    unsigned long long magnitude = scaled < 0 ? 0ull - static_cast<unsigned long long>(scaled)
                                              : static_cast<unsigned long long>(scaled);
    // Digits are collected last one first. The padding writes decimals + 1 of them at least, so
    // decimals must stay below 24.
    wchar_t digits[24];
    int n = 0;
    // At least one digit before the point.
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 || n <= decimals);
    while (n > 0) {
        // The separator goes in when exactly the decimals are left: 5 with two decimals is stored
        // as 5, 0, 0 and reads "0.05". With no decimals n never equals 0 inside the loop, so none
        // is written.
        if (n == decimals) out += separator;
        out += digits[--n];
    }
}

// A column's decimals and the scale that turns its values into whole
// numbers of its last digit.
struct Digits {
    int decimals;
    double scale;
};
// The power of ten is worked out once per column here, not for each cell.
Digits DigitsToResolve(double resolution) {
    const int decimals = DecimalsToResolve(resolution);
    return Digits{decimals, std::pow(10.0, decimals)};
}

// value rounded to the last digit, half away from zero (std::llround).
void AppendNumber(std::wstring& out, double value, Digits digits, const std::wstring& separator) {
    // 0.25 to one decimal scales to 2.5, rounds to 3 and reads "0.3". A small negative value that
    // rounds to zero loses its sign: -0.04 reads "0.0".
    AppendFixed(out, std::llround(value * digits.scale), digits.decimals, separator);
}

}  // namespace

std::wstring RateText(double rate, const std::wstring& separator) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.3f", rate);
    // Zeros go first, then a bare point: "20000.000" becomes "20000." and then "20000". The point
    // stops the loop before it reaches the whole part's zeros.
    std::wstring shown(text);
    while (shown.back() == L'0') shown.pop_back();
    if (shown.back() == L'.') shown.pop_back();
    const std::size_t point = shown.find(L'.');
    if (point != std::wstring::npos) shown.replace(point, 1, separator);
    return shown;
}

void AppendDecimal(std::wstring& out, double value, int decimals, const std::wstring& separator) {
    AppendNumber(out, value, Digits{decimals, std::pow(10.0, decimals)}, separator);
}

namespace {

void AppendHeader(std::wstring& out, const PlotPlan& plan, int entries, const std::wstring& separator) {
    out += L"t (s) at " + RateText(plan.actualRate, separator) + L" Sa/s";
    for (int j = 0; j < entries; ++j) {
        wchar_t cell[48];
        std::swprintf(cell, 48, L"\tCH%u (V, \u00B1%g V)", static_cast<unsigned>(plan.channels[j]),
                      FullScaleOfVoltsPerCount(plan.voltsPerCount[j]));
        out += cell;
    }
    out += L"\r\n";
}

}  // namespace

std::wstring CellDecimalSeparator(const std::wstring& usersSeparator) {
    const bool breaksACell = usersSeparator.empty() || usersSeparator.size() > 3 ||
                             usersSeparator.find_first_of(L"\t\r\n0123456789+-") != std::wstring::npos;
    return breaksACell ? L"." : usersSeparator;
}

std::wstring DataText(const PlotPlan& plan, const ShownScans& scans, const std::wstring& decimalSeparator,
                      ShownSpan span) {
    std::wstring out;
    const double rate = plan.actualRate;
    const int entries = scans.channelCount < plan.channelCount ? scans.channelCount : plan.channelCount;
    const std::int32_t first = span.first < 0 ? 0 : span.first;
    // Compared by subtraction, since first + count would overflow with the default count of
    // INT32_MAX. With 1000 scans and first at 100, any count above 900 ends at 1000.
    const std::int32_t end = span.count > scans.scanCount - first ? scans.scanCount : first + span.count;
    // The last test also covers a span with a zero or negative count and one that starts past the
    // scans.
    if (scans.Empty() || entries == 0 || !(rate > 0.0) || !std::isfinite(rate) || first >= end) return out;

    Digits volts[kMaxChannels] = {};
    for (int j = 0; j < entries; ++j) volts[j] = DigitsToResolve(plan.voltsPerCount[j]);
    const Digits seconds = DigitsToResolve(1.0 / rate);
    // About ten characters a cell, its tab or line end included.
    out.reserve(static_cast<std::size_t>(end - first + 1) * (entries + 1) * 10);

    AppendHeader(out, plan, entries, decimalSeparator);
    for (std::int32_t scan = first; scan < end; ++scan) {
        // Each time is computed from the scan's index, so rounding errors do not add up down the
        // column.
        AppendNumber(out, scan / rate, seconds, decimalSeparator);
        for (int j = 0; j < entries; ++j) {
            out += L'\t';
            const double value = scans.At(scan, j) * static_cast<double>(plan.voltsPerCount[j]);
            AppendNumber(out, value, volts[j], decimalSeparator);
        }
        out += L"\r\n";
    }
    return out;
}
