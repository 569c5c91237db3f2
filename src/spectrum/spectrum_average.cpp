/*
 * Keeps a running power average and its peaks per bin, for each channel. TransformSpectrumPicture
 * writes the newest powers into latest through LatestPower, then AddSpectrumPicture folds them
 * into averaged and held, which ShownPower reads. PrepareSpectrumAverage must size the arrays
 * before any of this.
 */
#include "spectrum/spectrum_average.h"

#include <algorithm>
#include <cstddef>

namespace {

std::size_t Offset(const SpectrumAverage& average, std::int32_t channel) {
    return static_cast<std::size_t>(channel) * static_cast<std::size_t>(average.bins);
}

}  // namespace

void PrepareSpectrumAverage(SpectrumAverage& average, std::int32_t channels, std::int32_t bins,
                            std::int32_t depth, bool peakHold) {
    const std::size_t size = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bins);
    average.latest.assign(size, 0.0f);
    average.averaged.assign(size, 0.0f);
    average.held.assign(size, 0.0f);
    average.channels = channels;
    average.bins = bins;
    // At least 1, since AddSpectrumPicture divides by a count capped at depth.
    average.depth = std::max<std::int32_t>(depth, 1);
    average.peakHold = peakHold;
    average.pictures = 0;
}

// The arrays keep their old values; the next fold overwrites them because pictures is 0.
void RestartSpectrumAverage(SpectrumAverage& average) { average.pictures = 0; }

float* LatestPower(SpectrumAverage& average, std::int32_t channel) {
    return average.latest.data() + Offset(average, channel);
}

void AddSpectrumPicture(SpectrumAverage& average) {
    const bool first = average.pictures == 0;
    average.pictures = std::min(average.pictures + 1, average.depth);
    const float weight = 1.0f / static_cast<float>(average.pictures);
    for (std::size_t i = 0; i < average.latest.size(); ++i) {
        const float power = average.latest[i];
        float& mean = average.averaged[i];
        // At depth 4 the weights run 1, 1/2, 1/3, 1/4, 1/4. Powers 2 then 4 give 2 + (4 - 2) x 0.5
        // = 3.
        mean = first ? power : mean + (power - mean) * weight;
        // Peaks are taken from the average, not from single pictures, so a deeper average also
        // lowers a brief spike's held peak.
        average.held[i] = first ? mean : std::max(average.held[i], mean);
    }
}

const float* ShownPower(const SpectrumAverage& average, std::int32_t channel) {
    const std::vector<float>& shown = average.peakHold ? average.held : average.averaged;
    return shown.data() + Offset(average, channel);
}

void TransformSpectrumPicture(SpectrumPlan& plan, SpectrumAverage& average, const std::int16_t* firstScan,
                              std::int32_t channelCount, const float* voltsPerCount) {
    for (std::int32_t first = 0; first < average.channels; first += kSpectrumLanes) {
        const std::int32_t lanes = std::min(kSpectrumLanes, average.channels - first);
        float* power[kSpectrumLanes] = {};
        for (std::int32_t lane = 0; lane < lanes; ++lane) power[lane] = LatestPower(average, first + lane);
        // Counts and volts shift to the group's first channel, while the stride stays a whole
        // scan. Six channels go as a group of four and one of two.
        LanesPower(plan, firstScan + first, channelCount, lanes, voltsPerCount + first, power);
    }
    AddSpectrumPicture(average);
}
