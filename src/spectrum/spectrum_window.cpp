#include "spectrum/spectrum_window.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Hann: its side lobes fall 18 dB an octave, the plain choice for a look
// at any signal. Main lobe +/-2 bins; one more keeps the tail of an off-bin
// tone out of the noise.
constexpr WindowShape kHann = {{0.5, 0.5, 0.0, 0.0, 0.0}, 2, 3};
// The five-term flat top (Matlab's flattopwin): its main lobe is flat to
// 0.01 dB over +/-0.5 bin, so a tone reads its level wherever it falls.
constexpr WindowShape kFlatTop = {{0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368}, 5, 6};
// Rectangular: every sample counts once; its leakage never ends, so it
// suits tones on bins and transients.
constexpr WindowShape kRectangular = {{1.0, 0.0, 0.0, 0.0, 0.0}, 1, 1};
// The seven-term Blackman-Harris: side lobes 180 dB down. The four-term
// one's 92 dB, summed over every bin, lie above a 16-bit converter's
// quantisation noise (a clean full-scale sine between bins would read
// 92 dB SNR and 15 bits); these leave the converter's own noise, whatever
// the tone's frequency. Main lobe +/-8 bins, one more for the tail.
constexpr WindowShape kBlackmanHarris = {{0.27105140069342, 0.43329793923448, 0.21812299954311, 0.06592544638803,
                                          0.01081174209837, 0.00077658482522, 0.00001388721735},
                                         7, 9};

}  // namespace

const WindowShape& ShapeOf(SpectrumWindow window) {
    switch (window) {
    case SpectrumWindow::FlatTop: return kFlatTop;
    case SpectrumWindow::Rectangular: return kRectangular;
    case SpectrumWindow::BlackmanHarris: return kBlackmanHarris;
    case SpectrumWindow::Hann: break;
    }
    return kHann;
}

double CoherentGain(SpectrumWindow window) { return ShapeOf(window).coefficients[0]; }

double EquivalentNoiseBandwidth(SpectrumWindow window) {
    const WindowShape& shape = ShapeOf(window);
    double squares = 0.0;
    for (int k = 1; k < shape.terms; ++k) squares += shape.coefficients[k] * shape.coefficients[k];
    const double a0 = shape.coefficients[0];
    return (a0 * a0 + squares / 2.0) / (a0 * a0);
}

double WindowWeight(SpectrumWindow window, int n, int length) {
    const WindowShape& shape = ShapeOf(window);
    double weight = 0.0;
    double sign = 1.0;
    for (int k = 0; k < shape.terms; ++k) {
        weight += sign * shape.coefficients[k] * std::cos(2.0 * kPi * k * n / length);
        sign = -sign;
    }
    return weight;
}
