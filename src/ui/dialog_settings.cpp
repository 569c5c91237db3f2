/*
 * Each function works out its answer from its arguments and the range table alone, so the caller
 * keeps the state.
 */
#include "ui/dialog_settings.h"

#include "res/resource.h"
#include "scaling/input_ranges.h"

std::int32_t ScaledSpinDelta(std::int32_t position, std::int32_t delta) {
    const std::int32_t factor = position < 100000 ? 1000 : 10000;
    return delta * factor;
}

double RateFromSpinReading(double current, std::int32_t position, bool error) {
    if (error || position == 0) return current;
    return static_cast<double>(static_cast<std::uint32_t>(position));
}

std::uint16_t RangeCodeForSelection(std::intptr_t selection, std::uint16_t current) {
    if (selection < 0 || selection >= kInputRangeCount) return current;
    return kInputRanges[selection].code;
}

// Flips one bit and leaves the others: mask 5 with control IDC_CH0 + 2 gives 5 ^ 4 = 1.
std::uint32_t ToggledChannelMask(std::uint32_t mask, int controlId) {
    return mask ^ (1u << (controlId - IDC_CH0));
}
