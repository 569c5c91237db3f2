/*
 * Translates between the Scale submenu and the value axis's choice in both directions: one
 * function derives the marks from the current choice, the other derives the next choice from a
 * command. Both rely on the span items being numbered in one run.
 */
#include "ui/scale_commands.h"

#include <algorithm>

namespace {

// The span of a span item, or nothing for any other command.
std::optional<int> Span(PlotCommand command) { return PlaceInRun(command, PlotCommand::ScaleSpan0, kFixedSpanCount); }

}  // namespace

PlotCommand SpanCommand(int span) {
    return NthCommand(PlotCommand::ScaleSpan0, span);
}

ScaleChecks CheckedScaleItems(const ValueScale& scale, int spansOffered) {
    switch (scale.choice) {
        // Only the mark is capped, the stored choice stays: span 4 with 3 offered marks item 2.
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
            // Tested before the bound, so that a held span can be released even when shownBound is
            // 0.
            if (scale.choice == ScaleChoice::Held) return ValueScale{};
            if (!(shownBound > 0.0f)) return std::nullopt;
            return ValueScale{ScaleChoice::Held, 0, shownBound};
        default: return std::nullopt;
    }
}
