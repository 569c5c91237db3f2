// A linear map from a value range onto a pixel range: y = x * factor +
// offset, in float.
#pragma once

struct LinearMap {
    // The identity until the first fit.
    float factor = 1.0f;
    float offset = 0.0f;

    // An empty (or NaN) source or destination span leaves the last fit in place.
    void Fit(float srcLo, float srcHi, float dstLo, float dstHi);
    double Forward(float x) const { return ForwardEach(x); }
    // Forward of each lane of a vector of floats, in the same float
    // arithmetic; for one float, the value that Forward returns.
    template <typename Floats>
    Floats ForwardEach(Floats x) const {
        return x * factor + offset;
    }
    double Inverse(float y) const { return (y - offset) / factor; }
};
