// The spectra shown: each picture's power per bin, averaged over pictures
// and held at its peaks, for every channel of the run.
//
// Ownership: like the plan, it belongs to the thread that transforms, and
// its arrays are sized when the view is chosen or the length, the window
// or the channels change (which also start the averaging afresh); adding
// a picture allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "spectrum/spectrum_plan.h"

// Power averages over this many pictures; 1 is off.
constexpr std::int32_t kSpectrumAveragingChoices[] = {1, 4, 16, 64};

struct SpectrumAverage {
    std::int32_t channels = 0;
    std::int32_t bins = 0;
    std::int32_t depth = 1;    // pictures averaged over
    bool peakHold = false;
    std::int32_t pictures = 0; // added since the last restart, up to depth
    std::vector<float> latest;   // the newest picture's power, channel after channel
    std::vector<float> averaged;
    std::vector<float> held;     // each bin's highest average since the restart
};

// Sizes the arrays and restarts. May throw std::bad_alloc.
void PrepareSpectrumAverage(SpectrumAverage& average, std::int32_t channels, std::int32_t bins,
                            std::int32_t depth, bool peakHold);
// Forgets every picture: the next one is shown as it is.
void RestartSpectrumAverage(SpectrumAverage& average);
// Where a channel's power of the newest picture is written.
float* LatestPower(SpectrumAverage& average, std::int32_t channel);
// Folds the newest picture of every channel in: the mean of the pictures so
// far until depth have come, then each new one with weight 1 / depth, so
// that no picture is kept and the average follows a changing signal.
void AddSpectrumPicture(SpectrumAverage& average);
// What is shown of a channel: its held peaks, or its average.
const float* ShownPower(const SpectrumAverage& average, std::int32_t channel);

// One picture of interleaved scans (channelCount counts a scan, from the
// span's first scan) through the plan into the average: every channel's
// power, then the fold.
void TransformSpectrumPicture(SpectrumPlan& plan, SpectrumAverage& average, const std::int16_t* firstScan,
                              std::int32_t channelCount, const float* voltsPerCount);
