// A linear map from a value range onto a pixel range, behind the small
// mapping interface that the axes hold.
#pragma once

class Mapping {
public:
    virtual void Fit(float srcLo, float srcHi, float dstLo, float dstHi) = 0;
    virtual double Forward(float x) const = 0;
    virtual double Inverse(float y) const = 0;

protected:
    ~Mapping() = default;  // nothing deletes a map through the interface
};

class LinearMap final : public Mapping {
public:
    LinearMap(float factor, float offset) : factor(factor), offset(offset) {}

    // An empty (or NaN) source or destination span leaves the last fit in place.
    void Fit(float srcLo, float srcHi, float dstLo, float dstHi) override;
    double Forward(float x) const override { return ForwardEach(x); }
    // Forward of each lane of a vector of floats, in the same float
    // arithmetic; for one float, the value that Forward returns.
    template <typename Floats>
    Floats ForwardEach(Floats x) const {
        return x * factor + offset;
    }
    double Inverse(float y) const override { return (y - offset) / factor; }

    float factor;
    float offset;
};
