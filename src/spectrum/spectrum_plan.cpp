/*
 * Turns interleaved 16-bit counts into power per bin, transforming up to four channels at once.
 * ChooseSpectrumSpan picks a length the transform handles quickly and where it starts;
 * MakeSpectrumPlan prepares the window, the buffers and the transform's state for that length;
 * LanesPower then reuses them for each picture. The plan's buffers are scratch space that each
 * LanesPower call overwrites, so concurrent calls must not share a plan.
 */
#include "spectrum/spectrum_plan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "kiss_fftr.h"

bool IsFastSpectrumLength(std::int32_t length) {
    if (length < 2 || length % 2 != 0) return false;
    // Divides out 2, 3 and 5; only a product of these ends at 1. 360 does, while 14 leaves 7.
    for (std::int32_t factor : {2, 3, 5}) {
        while (length % factor == 0) length /= factor;
    }
    return length == 1;
}

std::int32_t FastSpectrumLength(std::int32_t scans) {
    for (std::int32_t length = scans; length >= kMinSpectrumLength; --length) {
        if (IsFastSpectrumLength(length)) return length;
    }
    return 0;
}

SpectrumSpan ChooseSpectrumSpan(std::int32_t scans, std::int32_t triggerScan) {
    SpectrumSpan span;
    span.length = FastSpectrumLength(scans);
    if (span.length == 0) return span;
    if (triggerScan < 0) {
        span.first = scans - span.length;
    } else {
        // Centres the span on the trigger, then shifts it to stay within the scans. With 1023
        // scans and a length of 1000, a trigger at 900 asks for 400 and gets 23.
        span.first = std::clamp(triggerScan - span.length / 2, 0, scans - span.length);
    }
    return span;
}

void ResizeLaneFloats(LaneFloats& floats, std::size_t count) {
    // Room to start up to three floats late, on the next 16-byte boundary.
    floats.storage.assign(count + 3, 0.0f);
}

float* LaneFloatsData(LaneFloats& floats) {
    const auto at = reinterpret_cast<std::uintptr_t>(floats.storage.data());
    // Rounds up to a multiple of 16: an address 4 past a boundary moves on by 12 bytes, the three
    // spare floats. The start is worked out from the storage on each call, so it stays right when
    // the storage moves.
    return reinterpret_cast<float*>((at + 15) & ~std::uintptr_t{15});
}

namespace {

// Every lane's counts through the window: the four channels of a 2 MS/s
// picture, without a test a lane.
void WindowFullLanes(const SpectrumPlan& plan, const std::int16_t* firstCounts, std::int32_t stride,
                     float* windowed) {
    for (std::int32_t n = 0; n < plan.length; ++n) {
        const std::int16_t* counts = firstCounts + static_cast<std::ptrdiff_t>(n) * stride;
        const float weight = plan.weights[n];
        float* sample = windowed + static_cast<std::ptrdiff_t>(n) * kSpectrumLanes;
        for (std::int32_t lane = 0; lane < kSpectrumLanes; ++lane) sample[lane] = counts[lane] * weight;
    }
}

}  // namespace

bool MakeSpectrumPlan(SpectrumPlan& plan, std::int32_t length, SpectrumWindow window) {
    // Resetting first means a rejected length leaves a default plan, not the previous one.
    plan = SpectrumPlan();
    if (length < kMinSpectrumLength || !IsFastSpectrumLength(length)) return false;
    std::size_t memoryBytes = 0;
    // Without memory to fill, this call only reports the bytes needed; the next line rounds them
    // up to whole floats.
    kiss_fftr_alloc(length, 0, nullptr, &memoryBytes);
    ResizeLaneFloats(plan.configMemory, (memoryBytes + sizeof(float) - 1) / sizeof(float));
    if (kiss_fftr_alloc(length, 0, LaneFloatsData(plan.configMemory), &memoryBytes) == nullptr) {
        plan = SpectrumPlan();
        return false;
    }
    plan.weights.resize(length);
    for (std::int32_t n = 0; n < length; ++n) plan.weights[n] = static_cast<float>(WindowWeight(window, n, length));
    ResizeLaneFloats(plan.windowed, static_cast<std::size_t>(kSpectrumLanes) * length);
    ResizeLaneFloats(plan.transformed, 2 * static_cast<std::size_t>(kSpectrumLanes) * (length / 2 + 1));
    const double gain = length * CoherentGain(window);
    // A sine of amplitude A centred on a bin has magnitude A x gain / 2 there. Its square times 2
    // / gain² is A² / 2, the sine's mean square, so powers come out as RMS volts squared.
    plan.powerScale = 2.0 / (gain * gain);
    plan.window = window;
    plan.length = length;
    return true;
}

void LanesPower(SpectrumPlan& plan, const std::int16_t* firstCounts, std::int32_t stride, std::int32_t lanes,
                const float* voltsPerCount, float* const* power) {
    float* windowed = LaneFloatsData(plan.windowed);
    if (lanes == kSpectrumLanes) {
        WindowFullLanes(plan, firstCounts, stride, windowed);
    } else {
        for (std::int32_t n = 0; n < plan.length; ++n) {
            const std::int16_t* counts = firstCounts + static_cast<std::ptrdiff_t>(n) * stride;
            float* sample = windowed + static_cast<std::ptrdiff_t>(n) * kSpectrumLanes;
            // Lanes without a channel transform zeros.
            for (std::int32_t lane = 0; lane < kSpectrumLanes; ++lane)
                sample[lane] = lane < lanes ? static_cast<float>(counts[lane]) * plan.weights[n] : 0.0f;
        }
    }
    // The state lies at the start of its memory (kiss_fftr_alloc places it
    // there). A sample is four floats, one a lane, and a bin is four re,
    // then four im.
    float* bins = LaneFloatsData(plan.transformed);
    kiss_fftr(reinterpret_cast<kiss_fftr_cfg>(LaneFloatsData(plan.configMemory)),
              reinterpret_cast<const kiss_fft_scalar*>(windowed), reinterpret_cast<kiss_fft_cpx*>(bins));
    const std::int32_t last = plan.length / 2;
    for (std::int32_t lane = 0; lane < lanes; ++lane) {
        // Squared, because volts per count scales the amplitude and this is power.
        const double scale = plan.powerScale * voltsPerCount[lane] * voltsPerCount[lane];
        float* out = power[lane];
        for (std::int32_t k = 0; k <= last; ++k) {
            // For bin 1 of lane 2, re is at 8 + 2 = 10 and im four floats on, at 14.
            const double re = bins[2 * kSpectrumLanes * k + lane];
            const double im = bins[2 * kSpectrumLanes * k + kSpectrumLanes + lane];
            out[k] = static_cast<float>((re * re + im * im) * scale);
        }
        // DC and half the rate have no mirror image among the negative
        // frequencies, so their power is not doubled.
        out[0] *= 0.5f;
        // The length is even, so bin length / 2 lies exactly at half the rate.
        out[last] *= 0.5f;
    }
}

float PowerToDbv(float power) {
    constexpr float kLowestPower = 1e-20f;
    // The negated test also sends NaN to the lowest level, and zero never reaches the logarithm. A
    // power of 0.01 reads -20 dBV.
    if (!(power > kLowestPower)) return kSpectrumLowestDbv;
    return 10.0f * std::log10(power);
}
