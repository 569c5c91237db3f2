// The spectrum's windows: cosine sums, each chosen for one kind of reading.
#pragma once

#include <cstdint>

enum class SpectrumWindow : std::uint8_t {
    Hann,            // the default: a narrow main lobe and side lobes that fall fast
    FlatTop,         // amplitude accuracy: a sine between bins reads its level within 0.01 dB
    Rectangular,     // no taper: transients and whole-cycle signals keep every sample's weight
    BlackmanHarris,  // a deep floor: side lobes 180 dB down, for small tones beside a large one and noise figures
};

// w[n] = a0 - a1 cos(2 pi n / N) + a2 cos(4 pi n / N) - ..., the periodic
// (DFT-even) form, whose sums over n are exact: the coherent gain is a0 and
// the equivalent noise bandwidth (a0^2 + (a1^2 + a2^2 + ...) / 2) / a0^2 bins.
struct WindowShape {
    double coefficients[7];
    int terms;
    // Half the width of the main lobe in bins: the bins on either side of a
    // component that its leakage fills and that the figures count as its own.
    int leakageBins;
};

const WindowShape& ShapeOf(SpectrumWindow window);
// The window's mean value: the factor by which it lowers a sine's peak.
double CoherentGain(SpectrumWindow window);
// In bins: the width of the ideal filter that passes as much white noise.
double EquivalentNoiseBandwidth(SpectrumWindow window);
// The window's weight of sample n of a length-sample block.
double WindowWeight(SpectrumWindow window, int n, int length);
