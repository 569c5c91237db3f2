#include "plot/axis_layout.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "scaling/nice_step.h"
#include "scaling/units.h"

namespace {

// More than any label of 10 characters can show.
constexpr int kMaxDecimals = 8;
constexpr int kFormatChars = 64;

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

std::int32_t RowOf(const Axis& axis, double value) {
    return RoundToInt32(static_cast<float>(axis.Map(static_cast<float>(value))));
}

}  // namespace

// A value label that reads zero reads "0" in every unit and at every
// precision ("0", not "0.0m"): the zero of a symmetric axis is the same in
// all of them. Time labels keep their unit from the first one on ("0m"),
// which tells the unit of the whole axis.
AxisLabel FormatLabel(double value, int decimals, const wchar_t* unit, bool plainZero) {
    AxisLabel label = {};
    label.count = -1;
    wchar_t number[kFormatChars];
    if (FormatFixed(number, kFormatChars, value, decimals) < 0) return label;
    if (plainZero && number[std::wcsspn(number, L"0.")] == L'\0') {
        number[1] = L'\0';
        unit = L"";
    }

    wchar_t text[kFormatChars];
    const int count = std::swprintf(text, kFormatChars, L"%ls%ls", number, unit);
    if (count < 0 || count > kLabelChars) return label;
    std::wmemcpy(label.text, text, static_cast<std::size_t>(count));
    label.count = count;
    return label;
}

bool TimeLabelFits(std::int32_t column, std::int32_t labelWidth, std::int32_t clientWidth) {
    // Centred text begins labelWidth / 2 (truncated) left of its point.
    const std::int32_t end = column - labelWidth / 2 + labelWidth;
    return end <= clientWidth - kLabelInset;
}

ValueAxisTicks ValueAxisTicksOf(const Axis& yAxis, const PixelRect& plotRect, const AxisMarks& marks) {
    ValueAxisTicks ticks = {};
    ticks.longFrom = plotRect.left - marks.longTickFrom;
    ticks.longTo = plotRect.left - marks.longTickTo;
    ticks.shortFrom = plotRect.left - marks.shortTickFrom;
    ticks.shortTo = plotRect.left - marks.shortTickTo;
    ticks.labelRight = plotRect.left - marks.valueLabelRight;
    // An empty range: no half buffer of this run has arrived yet.
    if (!(yAxis.value.hi > yAxis.value.lo)) return ticks;

    ticks.count = kValueTicks;
    const double lo = yAxis.value.lo;
    const double step = yAxis.value.Span() / (kValueTicks - 1);
    const ShownUnit unit = VoltUnitFor(std::max(std::fabs(yAxis.value.lo), std::fabs(yAxis.value.hi)));
    const int decimals = LabelDecimals(InUnit(step, unit));
    for (int i = 0; i < kValueTicks; ++i) {
        const double value = lo + i * step;
        ticks.longRows[i] = RowOf(yAxis, value);
        ticks.labelBaselines[i] = ticks.longRows[i] + marks.valueLabelBaseline;
        ticks.labels[i] = FormatLabel(InUnit(value, unit), decimals, unit.prefix, true);
    }
    for (int i = 0; i < kValueTicks - 1; ++i) ticks.shortRows[i] = RowOf(yAxis, lo + (i + 0.5) * step);
    return ticks;
}

TimeAxisTicks TimeAxisTicksOf(const Axis& xAxis, const PixelRect& plotRect, const AxisMarks& marks,
                              std::int32_t scansPerHalf, double actualRate) {
    TimeAxisTicks ticks = {};
    ticks.tickFrom = plotRect.bottom + marks.timeTickFrom;
    ticks.tickTo = plotRect.bottom + marks.timeTickTo;

    double span = scansPerHalf / actualRate;  // seconds
    // A granted rate of 0 makes the span infinite or NaN: no step could cross it.
    if (!(span > 0.0 && std::isfinite(span))) return ticks;
    // Before the program's first half buffer the axis has no pixels, and
    // every tick and label would pile up on column 0.
    if (!(xAxis.pixel.hi > xAxis.pixel.lo)) return ticks;
    const ShownUnit unit = TimeUnitFor(span);
    span = InUnit(span, unit);
    std::int32_t digits = 0;  // stays 0 should span / 10 underflow to 0
    const double step = NiceStep(span / 10.0, &digits);

    const auto width = static_cast<std::int32_t>(xAxis.pixel.Span());  // truncated
    for (double t = 0.0; t <= span && ticks.count < kMaxTimeTicks; t += step) {
        const std::int32_t offset = RoundToInt32(width * t / span);
        ticks.columns[ticks.count] = static_cast<std::int32_t>(offset + static_cast<double>(xAxis.pixel.lo));
        ticks.labels[ticks.count] = FormatLabel(t, digits, unit.prefix, false);
        ++ticks.count;
    }
    return ticks;
}

TimeAxisTicks SpanTimeAxisTicksOf(const SpanColumns& columns, const PixelRect& plotRect, const AxisMarks& marks,
                                  double actualRate) {
    TimeAxisTicks ticks = {};
    ticks.tickFrom = plotRect.bottom + marks.timeTickFrom;
    ticks.tickTo = plotRect.bottom + marks.timeTickTo;
    // The left and right columns' first scans, in seconds.
    const double from = columns.first / actualRate;
    const double to = (columns.first + static_cast<double>(columns.columns - 1) * columns.decimation) / actualRate;
    const double seconds = to - from;
    if (!(seconds > 0.0 && std::isfinite(seconds)) || plotRect.right - 1 <= plotRect.left) return ticks;
    const ShownUnit unit = TimeUnitFor(seconds);
    const double lo = InUnit(from, unit), hi = InUnit(to, unit), span = hi - lo;
    std::int32_t digits = 0;
    const double step = NiceStep(span / 10.0, &digits);
    // Ticks as k x step, so that each lies on its time exactly; a tick
    // within a millionth of a step of either end counts as inside.
    const double slack = step * 1e-6;
    const auto width = static_cast<double>(plotRect.right - 1 - plotRect.left);
    for (double k = std::ceil((lo - slack) / step); k * step <= hi + slack && ticks.count < kMaxTimeTicks; ++k) {
        const double t = k * step;
        ticks.columns[ticks.count] = plotRect.left + RoundToInt32(width * (t - lo) / span);
        ticks.labels[ticks.count] = FormatLabel(t, digits, unit.prefix, false);
        ++ticks.count;
    }
    return ticks;
}
