#include "ui/scale_commands.h"

#include <algorithm>

namespace {

unsigned Number(PlotCommand command) { return static_cast<unsigned>(command); }

// The span of a span item, or nothing for any other command.
std::optional<int> Span(PlotCommand command) {
    const unsigned first = Number(PlotCommand::ScaleSpan0);
    if (Number(command) < first || Number(command) >= first + kFixedSpanCount) return std::nullopt;
    return static_cast<int>(Number(command) - first);
}

}  // namespace

PlotCommand SpanCommand(int span) {
    return static_cast<PlotCommand>(Number(PlotCommand::ScaleSpan0) + static_cast<unsigned>(span));
}

ScaleChecks CheckedScaleItems(const ValueScale& scale, int spansOffered) {
    switch (scale.choice) {
        case ScaleChoice::Fixed: return ScaleChecks{SpanCommand(std::min(scale.fixedSpan, spansOffered - 1)), false};
        case ScaleChoice::Held: return ScaleChecks{PlotCommand::None, true};
        case ScaleChoice::Auto: break;
    }
    return ScaleChecks{PlotCommand::ScaleAuto, false};
}

std::optional<ValueScale> ScaleAfter(PlotCommand command, const ValueScale& scale, float shownBound) {
    if (const std::optional<int> span = Span(command)) return ValueScale{ScaleChoice::Fixed, *span, 0.0f};
    switch (command) {
        case PlotCommand::ScaleAuto: return ValueScale{};
        case PlotCommand::HoldScale:
            if (scale.choice == ScaleChoice::Held) return ValueScale{};
            if (!(shownBound > 0.0f)) return std::nullopt;
            return ValueScale{ScaleChoice::Held, 0, shownBound};
        default: return std::nullopt;
    }
}
