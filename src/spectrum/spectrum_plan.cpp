#include "spectrum/spectrum_plan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kiss_fftr.h"

bool IsFastSpectrumLength(std::int32_t length) {
    if (length < 2 || length % 2 != 0) return false;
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
        span.first = std::clamp(triggerScan - span.length / 2, 0, scans - span.length);
    }
    return span;
}

bool MakeSpectrumPlan(SpectrumPlan& plan, std::int32_t length, SpectrumWindow window) {
    plan = SpectrumPlan();
    if (length < kMinSpectrumLength || !IsFastSpectrumLength(length)) return false;
    std::size_t memoryBytes = 0;
    kiss_fftr_alloc(length, 0, nullptr, &memoryBytes);
    plan.configMemory.resize(memoryBytes);
    if (kiss_fftr_alloc(length, 0, plan.configMemory.data(), &memoryBytes) == nullptr) {
        plan = SpectrumPlan();
        return false;
    }
    plan.weights.resize(length);
    for (std::int32_t n = 0; n < length; ++n) plan.weights[n] = static_cast<float>(WindowWeight(window, n, length));
    plan.windowed.resize(length);
    plan.transformed.resize(2 * static_cast<std::size_t>(length / 2 + 1));
    const double gain = length * CoherentGain(window);
    plan.powerScale = 2.0 / (gain * gain);
    plan.window = window;
    plan.length = length;
    return true;
}

void ChannelPower(SpectrumPlan& plan, const std::int16_t* counts, std::int32_t stride, float voltsPerCount,
                  float* power) {
    for (std::int32_t n = 0; n < plan.length; ++n) {
        plan.windowed[n] = static_cast<float>(counts[static_cast<std::ptrdiff_t>(n) * stride]) * plan.weights[n];
    }
    // The state lies at the start of its memory (kiss_fftr_alloc places it
    // there), and kiss_fft_cpx is two floats, re then im.
    kiss_fftr(reinterpret_cast<kiss_fftr_cfg>(plan.configMemory.data()), plan.windowed.data(),
              reinterpret_cast<kiss_fft_cpx*>(plan.transformed.data()));
    const double scale = plan.powerScale * voltsPerCount * voltsPerCount;
    const std::int32_t last = plan.length / 2;
    for (std::int32_t k = 0; k <= last; ++k) {
        const double re = plan.transformed[2 * k];
        const double im = plan.transformed[2 * k + 1];
        power[k] = static_cast<float>((re * re + im * im) * scale);
    }
    // DC and half the rate have no mirror image among the negative
    // frequencies, so their power is not doubled.
    power[0] *= 0.5f;
    power[last] *= 0.5f;
}

float PowerToDbv(float power) {
    constexpr float kLowestPower = 1e-20f;
    if (!(power > kLowestPower)) return kSpectrumLowestDbv;
    return 10.0f * std::log10(power);
}
