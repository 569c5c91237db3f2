/*
 * Builds the status line as text and then as a place on the plot. TriggerStatusText writes the
 * source, edge and level and appends the word that StatusWordFor picks; ZoomStatusText writes the
 * zoom's factor and span, and JoinedStatus sets the two side by side. LayOutTriggerStatus turns
 * the finished text into a backing box and a text origin. The functions here keep no state between
 * calls, and an empty string means "nothing to show" all the way through, ending as an empty box.
 */
#include "plot/trigger_status.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "scaling/units.h"
#include "trigger/trigger_level.h"

namespace {

// An inverted rectangle counts as empty too, which is what cutting a box at the data area's edges
// can leave.
bool Empty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Boxes that merely share an edge do not overlap. The Empty tests matter because a zero-width
// rectangle lying inside the other box would pass the four comparisons.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return !Empty(a) && !Empty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The axis's unit with a tenth of its decimals' resolution: a level reads
// to a hundredth of the label step ("1.20 V" on +-2 V), as it is set.
ValueUnit LevelUnit(const TriggerView& view, const PlotFrame& frame) {
    // Without channels, or with an axis whose upper end is not above zero, the range's full scale
    // picks the unit instead.
    const bool hasAxis = frame.plan.channelCount != 0 && frame.yAxis.value.hi > 0.0f;
    ValueUnit unit = ValueUnitForAxis(hasAxis ? frame.yAxis.value.hi : view.fullScaleVolts);
    // One decimal fewer than the axis's unit carries: three become two, and zero stays zero.
    unit.decimals = std::max(0, unit.decimals - 1);
    return unit;
}

// The line must already end in a null, as wcslen finds where to write. The size passed on is the
// room left, terminator included, so a long text cannot run past the buffer.
void Append(ReadoutLine& line, const wchar_t* text) {
    const std::size_t used = std::wcslen(line.text);
    std::swprintf(line.text + used, kReadoutChars - used, L"%ls", text);
}

}  // namespace

// The range is tested before the shift, since shifting by a negative count or by 32 and more is
// undefined. For source 3 and channels 0b1010 the mask is 0b1000, so the answer is true.
bool TriggerSourceAcquired(int source, std::uint32_t channels) {
    return source >= 0 && source < 32 && (channels & (1u << source)) != 0;
}

float ShownLevelVolts(const TriggerSettings& settings, float voltsPerCount) {
    return static_cast<float>(LevelOnRange(settings.levelVolts, voltsPerCount).volts);
}

StatusWord StatusWordFor(const TriggerView& view, TriggerOutcome outcome, bool held, bool kept) {
    // With the trigger off, held and kept pictures stay as they always were.
    if (!view.settings.IsOn()) return StatusWord::None;
    // The order decides when several apply: a picture both kept and held reads Stopped, and either
    // word comes before the test of the source.
    if (kept) return StatusWord::Stopped;
    if (held) return StatusWord::Held;
    // A source outside the run gets no live word; the text before it already says that it is not
    // acquired.
    if (!view.sourceAcquired) return StatusWord::None;
    switch (outcome) {
        case TriggerOutcome::Triggered: return StatusWord::Triggered;
        case TriggerOutcome::Untriggered: return StatusWord::Auto;
        case TriggerOutcome::Waiting: return StatusWord::Waiting;
        case TriggerOutcome::Off: break;
    }
    // Reached for Off and for any value that the cases do not name.
    return StatusWord::None;
}

const wchar_t* StatusWordText(StatusWord word) {
    switch (word) {
        case StatusWord::Triggered: return L"Trig'd";
        case StatusWord::Auto: return L"Auto";
        case StatusWord::Waiting: return L"Waiting";
        case StatusWord::Held: return L"Held";
        case StatusWord::Stopped: return L"Stopped";
        case StatusWord::None: break;
    }
    return L"";
}

ReadoutLine TriggerStatusText(const TriggerView& view, const PlotFrame& frame, bool held, bool kept) {
    ReadoutLine line = {};
    const TriggerSettings& settings = view.settings;
    // This message takes the place of edge and level. Only Held or Stopped can still follow it.
    if (settings.IsOn() && !view.sourceAcquired) {
        std::swprintf(line.text, kReadoutChars, L"CH%d not acquired", settings.source);
    } else if (settings.IsOn()) {
        const wchar_t* arrow = settings.edge == TriggerEdge::Rising ? L"\u2191" : L"\u2193";
        const ReadoutLine level = FormatVolts(view.levelVolts, LevelUnit(view, frame));
        std::swprintf(line.text, kReadoutChars, L"CH%d %ls %ls", settings.source, arrow, level.text);
    }
    // With the trigger off the word is empty as well, so the whole line stays empty.
    const wchar_t* word = StatusWordText(StatusWordFor(view, frame.triggerOutcome, held, kept));
    // The gap is added only between two parts that are both there, so the line never starts or
    // ends with it.
    if (line.text[0] != L'\0' && word[0] != L'\0') Append(line, L"  ");
    Append(line, word);
    return line;
}

ReadoutLine ZoomStatusText(std::int32_t factor, const ShownSpan& span, double actualRate) {
    ReadoutLine line = {};
    // Written as a negated comparison so that a NaN rate also ends here. The test on count keeps
    // the length above zero for the logarithm below.
    if (factor <= 1 || span.count <= 0 || !(actualRate > 0.0)) return line;
    const double from = span.first / actualRate;
    // The sum is made in double, where first plus count cannot overflow 32 bits.
    const double to = (static_cast<double>(span.first) + span.count) / actualRate;
    // The end of the span chooses one unit for both times: an end at 0.0041 s reads in ms, and so
    // does the start, however small.
    const ShownUnit unit = to >= 1.0 ? ShownUnit{0, L"", L"s"} : to >= 1e-3 ? ShownUnit{1, L"m", L"ms"}
                                                                             : ShownUnit{2, L"\u00B5", L"\u00B5s"};
    const double length = InUnit(to - from, unit);
    // Three significant digits of the length: 2.05 has a floored logarithm of 0 and gets 2
    // decimals, 20.5 gets 1, 205 gets 0. The clamp stops longer spans from asking for negative
    // decimals and very short ones for more than six.
    const int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(length))), 0, 6);
    wchar_t lo[kReadoutChars], hi[kReadoutChars];
    // If either number cannot be written, the line is still empty and is returned so, rather than
    // with half a span.
    if (FormatFixed(lo, kReadoutChars, InUnit(from, unit), decimals) < 0 ||
        FormatFixed(hi, kReadoutChars, InUnit(to, unit), decimals) < 0)
        return line;
    std::swprintf(line.text, kReadoutChars, L"\u00D7%d  %ls\u2013%ls %ls", factor, lo, hi, unit.symbol);
    return line;
}

ReadoutLine JoinedStatus(const ReadoutLine& trigger, const ReadoutLine& zoom) {
    ReadoutLine line = trigger;
    if (line.text[0] != L'\0' && zoom.text[0] != L'\0') Append(line, L"  ");
    Append(line, zoom.text);
    return line;
}

TriggerStatusLine LayOutTriggerStatus(const wchar_t* text, const PixelRect& plotRect, const PixelRect& tableBox,
                                      const PlotLayout& layout, const TableFont& font) {
    if (text[0] == L'\0') return TriggerStatusLine{};
    const std::int32_t width = font.widthOf(text) + 2 * layout.tablePadding;
    const std::int32_t height = font.lineHeight + 2 * layout.tablePadding;
    // The table's inset keeps the box below the tick at the top, wherever
    // the crossing sits, and off the level mark at the left edge.
    const std::int32_t leftmost = plotRect.left + layout.tableInset;
    const std::int32_t right = plotRect.right - layout.tableInset;
    // The box hangs from the right edge and grows leftwards until the inset. With a data area of 0
    // to 400 and an inset of 8, a width of 100 starts at 292, while a width of 500 starts at 8.
    const std::int32_t left = std::max(leftmost, right - width);
    PixelRect box{left, plotRect.top + layout.tableInset, right, plotRect.top + layout.tableInset + height};
    // The box moves down and keeps its height; its left and right edges stay.
    if (Overlap(box, tableBox)) {
        box.top = tableBox.bottom + layout.tablePadding;
        box.bottom = box.top + height;
    }
    // The text's origin is taken before the box is cut, so cutting hides part of the text without
    // shifting it.
    TriggerStatusLine line{box, box.left + layout.tablePadding, box.top + layout.tablePadding};
    line.box.right = std::min(line.box.right, plotRect.right);
    line.box.bottom = std::min(line.box.bottom, plotRect.bottom);
    // A table reaching the data area's bottom can push the box's top below the cut bottom; then
    // nothing is shown.
    if (Empty(line.box)) return TriggerStatusLine{};
    return line;
}
