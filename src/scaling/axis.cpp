/*
 * Keeps an axis's pixel range, value range and linear map in step. Update and Scale set both
 * ranges first and refit the map only when one of them changed, which is also what they report.
 * Autoscale is Scale with no chosen bound.
 */
#include "scaling/axis.h"

#include <algorithm>

#include "scaling/input_ranges.h"
#include "scaling/nice_step.h"
#include "scaling/value_scale.h"

void Axis::UpdateMap() { map.Fit(value.lo, value.hi, pixel.lo, pixel.hi); }

bool Axis::Update(const PixelRect& plotRect, std::int32_t columns) {
    bool changed = pixel.Set(static_cast<float>(plotRect.left), static_cast<float>(plotRect.right - 1));
    // A single column makes this span empty, and the fit then leaves the map as it was.
    changed |= value.Set(0.0f, static_cast<float>(columns - 1));
    if (changed) UpdateMap();
    return changed;
}

bool Axis::Autoscale(const PixelRect& plotRect, int channelCount, const RawRange* rawRange,
                     const float* voltsPerCount) {
    return Scale(plotRect, channelCount, rawRange, voltsPerCount, 0.0f);
}

bool Axis::Scale(const PixelRect& plotRect, int channelCount, const RawRange* rawRange, const float* voltsPerCount,
                 float chosenBound) {
    bool changed = pixel.Set(static_cast<float>(plotRect.bottom - 1), static_cast<float>(plotRect.top));

    Range volts = EmptyRange();
    double fullScale = 0.0;  // the widest of the channels' ranges
    for (int i = 0; i < channelCount; ++i) {
        fullScale = std::max(fullScale, FullScaleOfVoltsPerCount(voltsPerCount[i]));
        const float lo = rawRange[i].lo * voltsPerCount[i];
        const float hi = rawRange[i].hi * voltsPerCount[i];
        volts.Extend(lo, hi);
    }
    // The end farther from 0 V decides: -1.2 V to 0.8 V gives a peak of 1.2 and an autoscale bound
    // of 2. Without channels both candidates are -inf, and the floor below takes over.
    float peak = volts.hi;
    AtLeast(peak, -volts.lo);
    // The floor is the float nearest 0.001, just above it, so the narrowest
    // value range comes out as +-0.002.
    AtLeast(peak, 0.001f);

    autoscaleBound = static_cast<float>(NiceStep(peak));
    const float b = ShownBound(chosenBound, autoscaleBound, fullScale);
    changed |= value.Set(-b, b);
    if (changed) UpdateMap();
    return changed;
}
