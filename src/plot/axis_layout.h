// Where the axes' ticks and labels go and what the labels read: the
// arithmetic of axis drawing, apart from the drawing itself.
#pragma once

#include <cstdint>

#include "platform_handles.h"
#include "scaling/axis.h"
#include "scaling/pixel_rect.h"
#include "zoom/time_zoom.h"

constexpr int kLabelChars = 10;
constexpr int kValueTicks = 5;
// NiceStep(span / 10) is at least span / 10, so 0 to span holds 11 steps at most.
constexpr int kMaxTimeTicks = 11;

struct AxisLabel {
    wchar_t text[kLabelChars];  // not terminated
    std::int32_t count;         // characters of text; negative when the label does not fit
};

// value with the given decimals and the unit's prefix appended; "0" alone
// for a zero when plainZero, as on the value axis. count is negative when
// the label would not fit.
AxisLabel FormatLabel(double value, int decimals, const wchar_t* unit, bool plainZero);

// Bottom to top: the five long ticks carry the labels -b, -b/2, 0, b/2, b;
// the four short ticks lie between them. A tick is drawn from the column
// ...From up to, not including, ...To. Until the first half buffer of a run
// has scaled the axis there is nothing to mark: count is then 0.
struct ValueAxisTicks {
    std::int32_t count;  // long ticks and labels; one short tick fewer
    std::int32_t longFrom;
    std::int32_t longTo;
    std::int32_t shortFrom;
    std::int32_t shortTo;
    std::int32_t longRows[kValueTicks];
    std::int32_t shortRows[kValueTicks - 1];
    std::int32_t labelRight;  // right end of each label's baseline
    std::int32_t labelBaselines[kValueTicks];
    AxisLabel labels[kValueTicks];
};

// Left to right, one tick per time step from 0 to the half buffer's length.
// Each tick runs from the row tickFrom up to, not including, tickTo, and its
// label is centred on the tick's column with its top at tickTo.
struct TimeAxisTicks {
    std::int32_t tickFrom;
    std::int32_t tickTo;
    std::int32_t count;
    std::int32_t columns[kMaxTimeTicks];
    AxisLabel labels[kMaxTimeTicks];
};

// Each tick lies on the row that yAxis maps its value to, to the nearest row.
// Labels are in volts, or below 0.1 V in millivolts with the suffix "m",
// with the decimals their step needs; a label of zero reads "0", on either
// axis.
ValueAxisTicks ValueAxisTicksOf(const Axis& yAxis, const PixelRect& plotRect, const AxisMarks& marks);

// The half buffer of scansPerHalf / actualRate seconds spread over xAxis's
// pixels; labelled in seconds, milliseconds ("m") or microseconds ("µ").
// No ticks when that length is not a positive finite number, nor while
// xAxis has no pixels yet.
// Every label ends at least this many pixels inside the control.
constexpr std::int32_t kLabelInset = 1;

// Whether a time label labelWidth pixels wide, in the font it is drawn in,
// centred on column as text output centres it, ends kLabelInset inside a
// control clientWidth pixels wide. The last label, at the data area's right
// column, may not: it is then drawn shifted left, to end there.
bool TimeLabelFits(std::int32_t column, std::int32_t labelWidth, std::int32_t clientWidth);

TimeAxisTicks TimeAxisTicksOf(const Axis& xAxis, const PixelRect& plotRect, const AxisMarks& marks,
                              std::int32_t scansPerHalf, double actualRate);

// The time axis of a zoomed picture, by the same rules: a tick at each
// whole multiple of the 1-2-5 step at or above a tenth of the span shown,
// labelled with its time from the picture's left edge in the unit of that
// span, at the column where the span's columns put its scan. No ticks when
// the span has no length or the rate is no positive number.
TimeAxisTicks SpanTimeAxisTicksOf(const SpanColumns& columns, const PixelRect& plotRect, const AxisMarks& marks,
                                  double actualRate);

// Windows build only (plot/axis_drawing_win.cpp): the ticks and their
// labels, in the font and pen selected into dc, no label reaching past the
// control's width.
void DrawTimeAxisTicks(DeviceContext dc, const TimeAxisTicks& ticks, std::int32_t clientWidth);
// Windows build only: a long tick left of the data area, its label
// right-aligned on its baseline, as the value axis draws them.
void DrawValueTick(DeviceContext dc, std::int32_t from, std::int32_t to, std::int32_t row, std::int32_t labelRight,
                   std::int32_t baseline, const AxisLabel& label);
