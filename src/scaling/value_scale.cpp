/*
 * Resolves the user's scale choice to one bound, where 0 stands for Auto, and limits the bound
 * shown to the run's full scale.
 */
#include "scaling/value_scale.h"

#include <cmath>

int FixedSpansWithin(double fullScale) {
    // Starting at 1 keeps the narrowest span on offer. Stopping at the first span that reaches too
    // far relies on kFixedSpans ascending: a full scale of 1.0 gives 7.
    int count = 1;
    while (count < kFixedSpanCount && kFixedSpans[count].bound <= fullScale) ++count;
    return count;
}

float ChosenBound(const ValueScale& scale) {
    switch (scale.choice) {
        case ScaleChoice::Fixed:
            if (scale.fixedSpan < 0 || scale.fixedSpan >= kFixedSpanCount) return 0.0f;
            return kFixedSpans[scale.fixedSpan].bound;
        case ScaleChoice::Held: return scale.heldBound;
        case ScaleChoice::Auto: break;
    }
    return 0.0f;
}

float ShownBound(float chosenBound, float autoscaleBound, double fullScale) {
    // A NaN or an infinite bound has no span to show: it counts as Auto.
    if (!(chosenBound > 0.0f) || !std::isfinite(chosenBound)) return autoscaleBound;
    // 10 V chosen on a 5 V full scale shows 5 V.
    if (fullScale > 0.0 && chosenBound > fullScale) return static_cast<float>(fullScale);
    return chosenBound;
}

void ChooseScale(ScaleControl& control, const ValueScale& scale) {
    control.chosen = scale;
    control.bound.store(ChosenBound(scale), std::memory_order_relaxed);
}
