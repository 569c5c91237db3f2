// The figures a converter's user reads off a channel's spectrum, from its
// strongest peak, by the IEEE definitions for analog-to-digital converters
// (IEEE 1241): the fundamental, DC and the harmonics each own the bins
// that their window's leakage fills around them, and the noise is every
// other bin.
#pragma once

#include <cstdint>

#include "scaling/spectrum_scale.h"
#include "spectrum/spectrum_plan.h"
#include "spectrum/spectrum_window.h"

// Harmonics 2 to 6 make the distortion, each where it shows: folded back
// below half the rate when it lies above.
constexpr int kSpectrumHarmonics = 5;

struct SpectrumFigures {
    bool found = false;        // a peak above the DC bins; the figures below only then
    double peakHz = 0.0;       // interpolated between bins: the power-weighted centre of its bins
    float peakDbv = 0.0f;      // the fundamental's RMS level, its bins' power together
    double thdDb = 0.0;        // harmonics' power over the fundamental's
    double snrDb = 0.0;        // fundamental over noise
    double sinadDb = 0.0;      // fundamental over noise and harmonics
    double enobBits = 0.0;     // log2(full-scale range / (RMS noise and distortion x sqrt 12))
    float noiseFloorDbv = kSpectrumLowestDbv;  // the mean level of a noise bin, also without a peak
};

// power: bins 0 to length / 2 of one channel (spectrum_plan.h), taken at
// rate with window; fullScaleVolts: the converter's whole span, from its
// lowest count to its highest (65,536 counts).
SpectrumFigures FiguresOf(const float* power, std::int32_t length, double rate, SpectrumWindow window,
                          double fullScaleVolts);

// The level axis: from 20 dB below the lowest noise floor to 10 dB above
// the highest peak, on whole steps of 10 dB, or 20 dB where 10 would give
// more than ten steps; never below the lowest level a bin can read. From
// -120 to 20 dBV in steps of 20 where either level is not a number.
LevelScale LevelSpanOf(float lowestNoiseFloorDbv, float highestPeakDbv);
