#include "plot/axis_layout.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "scaling/nice_step.h"

namespace {

// More than any label of 10 characters can show.
constexpr int kMaxDecimals = 8;
constexpr int kFormatChars = 64;

struct LabelUnit {
    double perVolt;
    const wchar_t* suffix;
};

LabelUnit LabelUnitFor(const Range& value) {
    const float end = std::max(std::fabs(value.lo), std::fabs(value.hi));
    if (end < kMillivoltsBelow) return LabelUnit{1000.0, L"m"};
    return LabelUnit{1.0, L""};
}

// The fewest decimals that write step exactly at the precision of the
// 32-bit bounds it was taken from: the float nearest 0.2 makes a step of
// 0.10000000149, which needs one decimal, not nine.
int LabelDecimals(double step) {
    const float wanted = static_cast<float>(step);
    double scale = 1.0;
    for (int decimals = 0; decimals < kMaxDecimals; ++decimals, scale *= 10.0) {
        // nearbyint: the default rounding mode, to nearest with ties to even.
        if (static_cast<float>(std::nearbyint(step * scale) / scale) == wanted) return decimals;
    }
    return kMaxDecimals;
}

// "-0", "-0.00" and the like: a value that rounds to zero at the precision.
bool IsNegativeZero(const wchar_t* number) {
    return number[0] == L'-' && number[1 + std::wcsspn(number + 1, L"0.")] == L'\0';
}

AxisLabel FormatLabel(double value, int decimals, const wchar_t* unit) {
    AxisLabel label = {};
    label.count = -1;
    wchar_t number[kFormatChars];
    if (std::swprintf(number, kFormatChars, L"%.*f", decimals, value) < 0) return label;
    const wchar_t* shown = IsNegativeZero(number) ? number + 1 : number;

    wchar_t text[kFormatChars];
    const int count = std::swprintf(text, kFormatChars, L"%ls%ls", shown, unit);
    if (count < 0 || count > kLabelChars) return label;
    std::wmemcpy(label.text, text, static_cast<std::size_t>(count));
    label.count = count;
    return label;
}

std::int32_t RowOf(const Axis& axis, double value) {
    return RoundToInt32(static_cast<float>(axis.Map(static_cast<float>(value))));
}

}  // namespace

ValueAxisTicks ValueAxisTicksOf(const Axis& yAxis, const PixelRect& plotRect, const PlotLayout& layout) {
    ValueAxisTicks ticks = {};
    ticks.longFrom = plotRect.left - layout.longTickFrom;
    ticks.longTo = plotRect.left - layout.longTickTo;
    ticks.shortFrom = plotRect.left - layout.shortTickFrom;
    ticks.shortTo = plotRect.left - layout.shortTickTo;
    ticks.labelRight = plotRect.left - layout.valueLabelRight;
    // An empty range: no half buffer of this run has arrived yet.
    if (!(yAxis.value.hi > yAxis.value.lo)) return ticks;

    ticks.count = kValueTicks;
    const double lo = yAxis.value.lo;
    const double step = yAxis.value.Span() / (kValueTicks - 1);
    const LabelUnit unit = LabelUnitFor(yAxis.value);
    const int decimals = LabelDecimals(step * unit.perVolt);
    for (int i = 0; i < kValueTicks; ++i) {
        const double value = lo + i * step;
        ticks.longRows[i] = RowOf(yAxis, value);
        ticks.labelBaselines[i] = ticks.longRows[i] + layout.valueLabelBaseline;
        ticks.labels[i] = FormatLabel(value * unit.perVolt, decimals, unit.suffix);
    }
    for (int i = 0; i < kValueTicks - 1; ++i) ticks.shortRows[i] = RowOf(yAxis, lo + (i + 0.5) * step);
    return ticks;
}

TimeAxisTicks TimeAxisTicksOf(const Axis& xAxis, const PixelRect& plotRect, const PlotLayout& layout,
                              std::int32_t scansPerHalf, double actualRate) {
    TimeAxisTicks ticks = {};
    ticks.tickFrom = plotRect.bottom + layout.timeTickFrom;
    ticks.tickTo = plotRect.bottom + layout.timeTickTo;

    double span = scansPerHalf / actualRate;  // seconds
    // A granted rate of 0 makes the span infinite or NaN: no step could cross it.
    if (!(span > 0.0 && std::isfinite(span))) return ticks;
    // Before the program's first half buffer the axis has no pixels, and
    // every tick and label would pile up on column 0.
    if (!(xAxis.pixel.hi > xAxis.pixel.lo)) return ticks;
    const wchar_t* unit = L"";
    if (span < 10.0) {
        span *= 1000.0;
        unit = L"m";
        if (span < 10.0) {
            span *= 1000.0;
            unit = L"\u00B5";
        }
    }
    std::int32_t digits = 0;  // stays 0 should span / 10 underflow to 0
    const double step = NiceStep(span / 10.0, &digits);

    const auto width = static_cast<std::int32_t>(xAxis.pixel.Span());  // truncated
    for (double t = 0.0; t <= span && ticks.count < kMaxTimeTicks; t += step) {
        const std::int32_t offset = RoundToInt32(width * t / span);
        ticks.columns[ticks.count] = static_cast<std::int32_t>(offset + static_cast<double>(xAxis.pixel.lo));
        ticks.labels[ticks.count] = FormatLabel(t, digits, unit);
        ++ticks.count;
    }
    return ticks;
}
