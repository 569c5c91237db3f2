#include "spectrum/spectrum_figures.h"

#include <algorithm>
#include <cmath>

#include "spectrum/spectrum_plan.h"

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

// Where harmonic h of f shows at rate: folded back below half the rate.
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

}  // namespace

SpectrumFigures FiguresOf(const float* power, std::int32_t length, double rate, SpectrumWindow window,
                          double fullScaleVolts) {
    SpectrumFigures figures;
    const std::int32_t last = length / 2;
    const std::int32_t leakage = ShapeOf(window).leakageBins;
    if (length < kMinSpectrumLength || !(rate > 0.0) || !std::isfinite(rate)) return figures;
    const double binHz = BinWidthHz(length, rate);
    const double enbw = EquivalentNoiseBandwidth(window);

    double total = 0.0;
    for (std::int32_t k = 0; k <= last; ++k) total += power[k];

    // DC, the fundamental, then its harmonics, in the order they claim bins.
    BinRun runs[2 + kSpectrumHarmonics];
    int runCount = 0;
    runs[runCount++] = {0, std::min(leakage, last)};
    const bool peaked = leakage + 1 <= last;
    std::int32_t peak = 0;
    if (peaked) {
        peak = StrongestBin(power, leakage + 1, last);
        runs[runCount++] = {std::max(peak - leakage, leakage + 1), std::min(peak + leakage, last)};
    }

    std::int32_t claimedBins = 0;
    const double dc = ClaimedPower(power, runs, 0, &claimedBins);
    double fundamental = 0.0;
    double centre = 0.0;
    if (peaked) {
        fundamental = ClaimedPower(power, runs, 1, &claimedBins);
        for (std::int32_t k = runs[1].first; k <= runs[1].last; ++k) centre += k * static_cast<double>(power[k]);
        centre = fundamental > 0.0 ? centre / fundamental : peak;
    }
    const double peakHz = centre * binHz;

    double harmonics = 0.0;
    if (peaked && fundamental > 0.0) {
        for (int h = 2; h <= kSpectrumHarmonics + 1; ++h) {
            const std::int32_t bin = static_cast<std::int32_t>(std::lround(AliasOf(h * peakHz, rate) / binHz));
            runs[runCount] = {std::max(bin - leakage, 0), std::min(bin + leakage, last)};
            harmonics += ClaimedPower(power, runs, runCount, &claimedBins);
            ++runCount;
        }
    }
    // Between the components' bins; the claimed bins held noise too, as
    // much a bin as the rest (the noise of the whole band, IEEE 1241).
    const double noiseSum = std::max(total - dc - fundamental - harmonics, 0.0);
    const std::int32_t noiseBins = std::max(last + 1 - claimedBins, 1);
    figures.noiseFloorDbv = PowerToDbv(static_cast<float>(noiseSum / noiseBins));
    if (!peaked || !(fundamental > 0.0)) return figures;

    // Summed bins hold a component's power times the window's noise bandwidth.
    const double signal = fundamental / enbw;
    const double distortion = harmonics / enbw;
    const double noise = noiseSum / enbw * (last + 1) / noiseBins;
    figures.found = true;
    figures.peakHz = peakHz;
    figures.peakDbv = PowerToDbv(static_cast<float>(signal));
    figures.thdDb = DecibelsOf(distortion / signal);
    figures.snrDb = DecibelsOf(signal / std::max(noise, kLeastPower));
    figures.sinadDb = DecibelsOf(signal / std::max(noise + distortion, kLeastPower));
    figures.enobBits = std::log2(fullScaleVolts / std::sqrt(12.0 * std::max(noise + distortion, kLeastPower)));
    return figures;
}

SpectrumLevelSpan LevelSpanOf(float lowestNoiseFloorDbv, float highestPeakDbv) {
    SpectrumLevelSpan span;
    if (!std::isfinite(lowestNoiseFloorDbv) || !std::isfinite(highestPeakDbv)) return span;
    const float low = std::max(lowestNoiseFloorDbv - 20.0f, kSpectrumLowestDbv);
    const float high = std::max(highestPeakDbv + 10.0f, low + 10.0f);
    for (float step : {10.0f, 20.0f}) {
        span.stepDb = step;
        span.bottomDbv = std::floor(low / step) * step;
        span.topDbv = std::ceil(high / step) * step;
        if ((span.topDbv - span.bottomDbv) / step <= 10.0f) break;
    }
    return span;
}
