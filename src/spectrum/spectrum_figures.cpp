#include "spectrum/spectrum_figures.h"

#include <algorithm>
#include <cmath>

namespace {

// A run of bins that one component owns, first to last inclusive.
struct BinRun {
    std::int32_t first = 0;
    std::int32_t last = -1;
    bool Holds(std::int32_t bin) const { return bin >= first && bin <= last; }
};

// Keeps the ratios finite where a synthetic signal leaves no noise at all.
constexpr double kLeastPower = 1e-30;

double DecibelsOf(double ratio) { return 10.0 * std::log10(std::max(ratio, kLeastPower)); }

// Where a frequency shows when sampled at rate: folded back below half the rate.
double AliasOf(double frequency, double rate) {
    double folded = std::fmod(frequency, rate);
    if (folded > rate / 2.0) folded = rate - folded;
    return folded;
}

std::int32_t StrongestBin(const float* power, std::int32_t first, std::int32_t last) {
    std::int32_t strongest = first;
    for (std::int32_t k = first + 1; k <= last; ++k) {
        if (power[k] > power[strongest]) strongest = k;
    }
    return strongest;
}

// The power of the bins of run that no earlier run owns; each bin counts
// once, for the first component that claims it.
double ClaimedPower(const float* power, const BinRun* runs, int index, std::int32_t* claimedBins) {
    double sum = 0.0;
    for (std::int32_t k = runs[index].first; k <= runs[index].last; ++k) {
        bool owned = false;
        for (int earlier = 0; earlier < index && !owned; ++earlier) owned = runs[earlier].Holds(k);
        if (owned) continue;
        sum += power[k];
        ++*claimedBins;
    }
    return sum;
}

// What the components' bins hold: DC, the strongest peak above it (the
// fundamental) and its harmonics, each bin counted once, for the first of
// them that claims it.
struct Components {
    bool peaked = false;  // a fundamental with power
    double dc = 0.0;
    double fundamental = 0.0;
    double harmonics = 0.0;
    double centreBin = 0.0;  // the fundamental's power-weighted centre
    std::int32_t claimedBins = 0;
};

double CentreOf(const float* power, const BinRun& run, double sum) {
    double moment = 0.0;
    for (std::int32_t k = run.first; k <= run.last; ++k) moment += k * static_cast<double>(power[k]);
    return moment / sum;
}

Components ClaimComponents(const float* power, std::int32_t last, std::int32_t leakage, double rate, double binHz) {
    Components claimed;
    BinRun runs[2 + kSpectrumHarmonics];
    runs[0] = {0, std::min(leakage, last)};
    claimed.dc = ClaimedPower(power, runs, 0, &claimed.claimedBins);
    if (leakage + 1 > last) return claimed;
    const std::int32_t peak = StrongestBin(power, leakage + 1, last);
    runs[1] = {std::max(peak - leakage, leakage + 1), std::min(peak + leakage, last)};
    claimed.fundamental = ClaimedPower(power, runs, 1, &claimed.claimedBins);
    if (!(claimed.fundamental > 0.0)) return claimed;
    claimed.peaked = true;
    claimed.centreBin = CentreOf(power, runs[1], claimed.fundamental);
    for (int h = 2; h <= kSpectrumHarmonics + 1; ++h) {
        const double shownHz = AliasOf(h * claimed.centreBin * binHz, rate);
        const std::int32_t bin = static_cast<std::int32_t>(std::lround(shownHz / binHz));
        const int index = h;  // after DC and the fundamental
        runs[index] = {std::max(bin - leakage, 0), std::min(bin + leakage, last)};
        claimed.harmonics += ClaimedPower(power, runs, index, &claimed.claimedBins);
    }
    return claimed;
}

}  // namespace

SpectrumFigures FiguresOf(const float* power, std::int32_t length, double rate, SpectrumWindow window,
                          double fullScaleVolts) {
    SpectrumFigures figures;
    if (length < kMinSpectrumLength || !(rate > 0.0) || !std::isfinite(rate)) return figures;
    const std::int32_t last = length / 2;
    const double binHz = BinWidthHz(length, rate);
    double total = 0.0;
    for (std::int32_t k = 0; k <= last; ++k) total += power[k];
    const Components claimed = ClaimComponents(power, last, ShapeOf(window).leakageBins, rate, binHz);

    const double noiseSum = std::max(total - claimed.dc - claimed.fundamental - claimed.harmonics, 0.0);
    const std::int32_t noiseBins = std::max(last + 1 - claimed.claimedBins, 1);
    figures.noiseFloorDbv = PowerToDbv(static_cast<float>(noiseSum / noiseBins));
    if (!claimed.peaked) return figures;

    // Summed bins hold a component's power times the window's noise
    // bandwidth. The claimed bins held noise too, as much a bin as the rest:
    // the noise is that of the whole band.
    const double enbw = EquivalentNoiseBandwidth(window);
    const double signal = claimed.fundamental / enbw;
    const double distortion = claimed.harmonics / enbw;
    const double noise = noiseSum / enbw * (last + 1) / noiseBins;
    const double noiseAndDistortion = std::max(noise + distortion, kLeastPower);
    figures.found = true;
    // As a share of the rate, which keeps it within half the rate at any
    // rate the module grants, however small.
    figures.peakHz = claimed.centreBin / length * rate;
    figures.peakDbv = PowerToDbv(static_cast<float>(signal));
    figures.thdDb = DecibelsOf(distortion / signal);
    figures.snrDb = DecibelsOf(signal / std::max(noise, kLeastPower));
    figures.sinadDb = DecibelsOf(signal / noiseAndDistortion);
    figures.enobBits = std::log2(fullScaleVolts / std::sqrt(12.0 * noiseAndDistortion));
    return figures;
}

LevelScale LevelSpanOf(float lowestNoiseFloorDbv, float highestPeakDbv) {
    if (!std::isfinite(lowestNoiseFloorDbv) || !std::isfinite(highestPeakDbv)) return LevelScale{-120.0, 20.0, 20.0};
    const float low = std::max(lowestNoiseFloorDbv - 20.0f, kSpectrumLowestDbv);
    const float high = std::max(highestPeakDbv + 10.0f, low + 10.0f);
    float bottom = 0.0f;
    float top = 0.0f;
    float step = 10.0f;
    for (float each : {10.0f, 20.0f}) {
        step = each;
        bottom = std::floor(low / step) * step;
        top = std::ceil(high / step) * step;
        if ((top - bottom) / step <= 10.0f) break;
    }
    return LevelScale{bottom, top, step};
}
