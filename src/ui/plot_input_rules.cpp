/*
 * Works out what plot input means, with no window and no state of its own: it tests a press
 * against the trigger's marks, turns pixels back into volts or a percentage through the axis maps,
 * steps the level, and derives a new zoom from an old one. Functions take the present value and
 * return the next, so the caller has to store the result and repaint.
 */
#include "ui/plot_input_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "trigger/trigger_level.h"
#include "trigger/trigger_position.h"

namespace {

// How far beside a mark a press still grabs it.
constexpr std::int32_t kGrabSlack = 3;

bool Within(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

MarkGrab MarkAt(const MarkSpots& spots, std::int32_t x, std::int32_t y) {
    const PixelRect& area = spots.dataArea;
    // Half the mark's width plus the slack, to either side: a width of 2 reaches 1 + 3 = 4 pixels,
    // and a thinner mark counts as 2 wide.
    const std::int32_t reach = std::max(spots.width, 2) / 2 + kGrabSlack;
    if (Within(x, area.left - kGrabSlack, area.left + spots.length + kGrabSlack) &&
        std::abs(y - spots.levelRow) <= reach) {
        return MarkGrab::Level;
    }
    if (Within(y, area.top - kGrabSlack, area.top + spots.length + kGrabSlack) &&
        std::abs(x - spots.positionX) <= reach) {
        return MarkGrab::Position;
    }
    return MarkGrab::None;
}

double LevelAtRow(const Axis& yAxis, const PixelRect& dataArea, std::int32_t row) {
    // The bottom is exclusive, so the last row is bottom - 1. The area must be at least one row
    // high, as std::clamp needs its bounds in order.
    const std::int32_t inside = std::clamp(row, dataArea.top, dataArea.bottom - 1);
    return yAxis.map.Inverse(static_cast<float>(inside));
}

std::int32_t PositionAtX(const Axis& xAxis, const PixelRect& dataArea, std::int32_t x, std::int32_t columns) {
    const std::int32_t inside = std::clamp(x, dataArea.left, dataArea.right - 1);
    return TriggerPercentAt(xAxis.map.Inverse(static_cast<float>(inside)), columns);
}

double ValueAxisStep(float axisBound) { return static_cast<double>(axisBound) / 2.0; }

double NudgedLevel(double levelVolts, float axisBound, LevelKey key, float voltsPerCount) {
    const bool whole = key == LevelKey::PageUp || key == LevelKey::PageDown;
    const double step = ValueAxisStep(axisBound) / (whole ? 1.0 : 10.0);
    // A bound of zero or a NaN fails the first test and an infinite one the second, so the
    // division below has a usable step.
    if (!(step > 0.0) || !std::isfinite(step)) return levelVolts;
    // A level the range clamps steps from where the run triggers.
    levelVolts = ClampToRange(levelVolts, voltsPerCount);
    // A level a hair below a multiple (from the float axis) counts as on it.
    constexpr double kOnMultiple = 1e-6;
    const double multiples = levelVolts / step;
    const bool up = key == LevelKey::Up || key == LevelKey::PageUp;
    // With a step of 0.25 V, 0.6 V is 2.4 multiples: up gives 3, or 0.75 V, and down gives 2, or
    // 0.5 V. From exactly 0.5 V they give 0.75 V and 0.25 V. Without the tolerance, a level just
    // under 0.5 V would step up only to 0.5 V and seem not to move.
    const double next = up ? std::floor(multiples + kOnMultiple) + 1.0 : std::ceil(multiples - kOnMultiple) - 1.0;
    // Clamped again, as the next multiple may lie beyond full scale; the level then stops at the
    // limit, even if that is no multiple.
    return ClampToRange(next * step, voltsPerCount);
}

TimeZoom ZoomAfterKey(const TimeZoom& zoom, const ZoomPicture& picture, ZoomKey key, double about) {
    const ShownSpan span = SpanOf(zoom, picture);
    // A span of 1000 scans pans by 100; one of 7 divides to 0 and is raised to 1, or the arrows
    // would do nothing there.
    const std::int32_t step = std::max(span.count / kPanStepsPerSpan, std::int32_t{1});
    switch (key) {
        case ZoomKey::In: return ZoomIn(zoom, picture, about);
        case ZoomKey::Out: return ZoomOut(zoom, picture, about);
        case ZoomKey::Earlier: return Pan(zoom, picture, -step);
        case ZoomKey::Later: return Pan(zoom, picture, step);
        case ZoomKey::Whole: break;
    }
    return TimeZoom{};
}

TimeZoom ZoomAfterWheel(const TimeZoom& zoom, const ZoomPicture& picture, std::int32_t delta, double about) {
    constexpr std::int32_t kNotch = 120;
    // A delta of 240 gives 2 steps, 300 also 2, and 40 gives 1. A delta of 0 gives 1 here too, but
    // the loop's own test then leaves the zoom unchanged.
    const std::int32_t steps = std::max(std::abs(delta) / kNotch, std::int32_t{1});
    TimeZoom after = zoom;
    for (std::int32_t i = 0; i < steps && delta != 0; ++i)
        after = delta > 0 ? ZoomIn(after, picture, about) : ZoomOut(after, picture, about);
    return after;
}

TimeZoom ZoomAfterDrag(const TimeZoom& from, const ZoomPicture& picture, const SpanColumns& columns,
                       const PixelRect& dataArea, std::int32_t fromX, std::int32_t x) {
    // Start minus present, so a pointer moved to the right gives a negative shift, towards earlier
    // scans. Both ends use the columns of the drag's start, so rounding does not add up from move
    // to move.
    const double moved = ScanAtX(columns, dataArea, fromX) - ScanAtX(columns, dataArea, x);
    // Nearest scan, ties to even: the picture moves with the pointer.
    return Pan(from, picture, static_cast<std::int32_t>(std::nearbyint(moved)));
}
