/*
 * Moves bounds and reports whether an end was assigned, which lets an axis skip refitting an
 * unchanged map.
 */
#include "scaling/range.h"

namespace {

// Ordered inequality: a NaN on either side counts as equal, so Set leaves
// that end alone.
template <typename T>
bool Differs(T held, T wanted) {
    return held < wanted || held > wanted;
}

}  // namespace

bool Range::Set(float newLo, float newHi) {
    bool changed = false;
    if (Differs(lo, newLo)) { lo = newLo; changed = true; }
    if (Differs(hi, newHi)) { hi = newHi; changed = true; }
    return changed;
}

// May narrow the range as well as widen it, unlike Extend.
bool RawRange::Set(std::int16_t newLo, std::int16_t newHi) {
    bool changed = false;
    if (Differs(lo, newLo)) { lo = newLo; changed = true; }
    if (Differs(hi, newHi)) { hi = newHi; changed = true; }
    return changed;
}

// The two tests are independent: held (32767, -32768) and given (-5, 7), both ends move in one
// call.
bool RawRange::Extend(std::int16_t newLo, std::int16_t newHi) {
    bool changed = false;
    if (newLo < lo) { lo = newLo; changed = true; }
    if (newHi > hi) { hi = newHi; changed = true; }
    return changed;
}

void AtLeast(float& value, float bound) {
    if (!(value >= bound)) value = bound;
}
