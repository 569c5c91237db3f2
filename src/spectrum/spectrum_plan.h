// A channel's spectrum: which scans are transformed, the plan that
// transforms them, and the power per bin.
//
// Ownership: a plan belongs to the thread that transforms with it (the
// view's worker, or painting); it is made when the view is chosen or the
// length or window changes, and a transform allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "spectrum/spectrum_window.h"

// Below this a spectrum shows too few bins to read anything off.
constexpr std::int32_t kMinSpectrumLength = 16;
// The level of a bin that holds no power: 1e-20 V^2.
constexpr float kSpectrumLowestDbv = -200.0f;

// Even, with no prime factor but 2, 3 and 5: the lengths KissFFT's
// real-input transform does with its fast butterflies only. Any other
// factor takes its generic butterfly, which costs p^2 per stage and
// allocates on every call.
bool IsFastSpectrumLength(std::int32_t length);
// The largest fast length no longer than scans; 0 below kMinSpectrumLength.
std::int32_t FastSpectrumLength(std::int32_t scans);

// The scans of a picture that are transformed.
struct SpectrumSpan {
    std::int32_t first = 0;
    std::int32_t length = 0;  // 0: no spectrum
};
// All of the picture's scans when their count is a fast length. Otherwise
// the fast length below it: the newest scans, or, when the picture
// triggered (triggerScan >= 0), those centred on the trigger's scan as far
// as the picture allows, so the crossing stays in what is transformed.
SpectrumSpan ChooseSpectrumSpan(std::int32_t scans, std::int32_t triggerScan);

// KissFFT is built to transform four signals at once, one in each lane of
// an SSE register: a picture's channels go through their transforms
// together, four at a time.
constexpr std::int32_t kSpectrumLanes = 4;

// Floats on a 16-byte boundary inside a vector's storage, which KissFFT's
// four-lane transform reads and writes as SSE registers: the allocator
// promises only 8 bytes on 32-bit Windows. A move keeps the storage, and
// with it the floats' place.
struct LaneFloats {
    std::vector<float> storage;
};
// count floats, all 0. May throw std::bad_alloc.
void ResizeLaneFloats(LaneFloats& floats, std::size_t count);
float* LaneFloatsData(LaneFloats& floats);

struct SpectrumPlan {
    std::int32_t length = 0;
    SpectrumWindow window = SpectrumWindow::Hann;
    std::vector<float> weights;  // the window, one weight a sample
    LaneFloats windowed;         // the transform's input: each sample's four lanes
    LaneFloats transformed;      // its output: length / 2 + 1 bins, each four re, then four im
    LaneFloats configMemory;     // KissFFT's real-input state, twiddles and scratch
    double powerScale = 0.0;     // 2 / (length x coherent gain)^2

    SpectrumPlan() = default;
    // KissFFT's state points into configMemory, which a move keeps and a
    // copy would not.
    SpectrumPlan(const SpectrumPlan&) = delete;
    SpectrumPlan& operator=(const SpectrumPlan&) = delete;
    SpectrumPlan(SpectrumPlan&&) = default;
    SpectrumPlan& operator=(SpectrumPlan&&) = default;
};

// Makes the plan for a fast length; false, leaving an empty plan, for any
// other length. May throw std::bad_alloc.
bool MakeSpectrumPlan(SpectrumPlan& plan, std::int32_t length, SpectrumWindow window);
// Bins 0 (DC) to length / 2 (half the rate).
inline std::int32_t BinCount(const SpectrumPlan& plan) { return plan.length / 2 + 1; }
inline double BinWidthHz(std::int32_t length, double rate) { return rate / length; }

// Up to kSpectrumLanes channels' power per bin in V^2 RMS, in one
// transform: channel c's plan.length counts at firstCounts[c],
// firstCounts[c + stride], ... (interleaved scans give their first count
// and the channel count), its volts per count voltsPerCount[c], its bins
// into power[c]. Corrected for the window's coherent gain, so a sine on a
// bin reads its RMS level squared there, and DC its value squared in bin 0.
void LanesPower(SpectrumPlan& plan, const std::int16_t* firstCounts, std::int32_t stride, std::int32_t lanes,
                const float* voltsPerCount, float* const* power);

// 0 dBV is 1 V RMS; no power reads kSpectrumLowestDbv.
float PowerToDbv(float power);
