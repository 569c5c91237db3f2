// The Scale submenu's items: what each makes of the user's choice of the
// value axis's scale, and which of them carry a mark. Plain functions, so
// that the rules are checked without a window.
#pragma once

#include <optional>

#include "scaling/value_scale.h"
#include "ui/plot_commands.h"

static_assert(static_cast<unsigned>(PlotCommand::ScaleSpan0) + kFixedSpanCount <=
                  static_cast<unsigned>(PlotCommand::HoldScale),
              "every fixed span's item lies before Hold scale");

// The item of fixed span 0 to kFixedSpanCount - 1.
PlotCommand SpanCommand(int span);

// The radio dot goes to Auto or to the span that the axis shows, one of
// the spansOffered first ones (a span chosen on a wider range shows as
// the widest offered, as the axis does); none while the span is held,
// which ticks Hold scale instead.
struct ScaleChecks {
    PlotCommand radio;
    bool held;
};
ScaleChecks CheckedScaleItems(const ValueScale& scale, int spansOffered);

// The choice after a Scale item was chosen; nothing for every other
// command. shownBound is the +-bound of the value axis shown, which Hold
// scale keeps; without one (0, before the first picture) Hold scale changes
// nothing. Hold scale on a held span unholds it: the axis follows the
// signal again.
std::optional<ValueScale> ScaleAfter(PlotCommand command, const ValueScale& scale, float shownBound);
