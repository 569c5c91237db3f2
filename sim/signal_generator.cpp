#include "signal_generator.h"

#include <array>
#include <cmath>

#include "scaling/input_ranges.h"

namespace {

constexpr int kSineTableSize = 1024;

// One period of sine plus a guard entry, so that interpolation between the
// last entry and the next needs no wrap. A table keeps the producer cheap at
// 2,000,000 scans of four channels per second.
const std::array<float, kSineTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        const double pi = std::acos(-1.0);
        for (int i = 0; i <= kSineTableSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * pi * i / kSineTableSize));
        return t;
    }();
    return table;
}

// Needs 0 <= phase < 1. Phase 0.3 gives 307.2, a fifth of the way from entry 307 to 308; the
// highest i is 1023, whose neighbour is the guard entry.
float Sine(double phase) {
    const auto& table = SineTable();
    const double at = phase * kSineTableSize;
    const int i = static_cast<int>(at);
    const float frac = static_cast<float>(at - i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// -1 to 1 over one period.
float WaveAt(Shape shape, double phase) {
    switch (shape) {
        case Shape::Sine: return Sine(phase);
        case Shape::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Shape::Triangle: return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
        case Shape::Saw: return static_cast<float>(2.0 * phase - 1.0);
        case Shape::Dc: return 0.0f;
    }
    return 0.0f;
}

// Approximately normal with standard deviation 1: the sum of four uniform
// 16-bit parts of one xorshift draw, centred and scaled.
float Noise(std::uint64_t& state) {
    // A state of zero would stay zero for good, so the seed must be nonzero.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const std::uint64_t r = state;
    const auto sum = static_cast<std::int32_t>((r & 0xFFFF) + (r >> 16 & 0xFFFF) +
                                               (r >> 32 & 0xFFFF) + (r >> 48));
    constexpr float scale = 1.7320508f / 65536.0f;  // sqrt(3) / 2^16
    // Four parts averaging 32767.5 sum to 131070 on average; the result stays within about +-3.46.
    return static_cast<float>(sum - 131070) * scale;
}

// Nearest count, clipped to the converter's 16 bits.
I16 ToCounts(float counts) {
    if (!(counts > -32768.0f)) return -32768;  // NaN too
    if (counts >= 32767.0f) return 32767;
    // The cast truncates toward zero, so half a count is added away from zero first: -2.6 becomes
    // -3.1, then -3. The range tests come earlier because casting a float that does not fit is
    // undefined.
    return static_cast<I16>(counts + (counts >= 0 ? 0.5f : -0.5f));
}

void FillEntry(ChannelGenerator& entry, std::uint64_t& noiseState, I16* out, int stride,
               std::int64_t scans) {
    const ChannelSignal& signal = entry.signal;
    const float offset = static_cast<float>(signal.offset) * entry.countsPerVolt;
    const float amplitude = static_cast<float>(signal.amplitude) * entry.countsPerVolt;
    const float noise = static_cast<float>(signal.noise) * entry.countsPerVolt;
    const bool noisy = noise > 0;
    const float harmonic = static_cast<float>(signal.harmonicAmplitude) * entry.countsPerVolt;
    const bool withHarmonic = signal.harmonic >= 2 && harmonic != 0 && signal.shape != Shape::Dc;
    double phase = entry.phase;
    for (std::int64_t s = 0; s < scans; ++s) {
        float counts = offset + amplitude * WaveAt(signal.shape, phase);
        if (withHarmonic) {
            // In step with the fundamental: its phase is the harmonic's order times the signal's.
            const double harmonicPhase = signal.harmonic * phase;
            counts += harmonic * Sine(harmonicPhase - std::floor(harmonicPhase));
        }
        if (noisy) counts += noise * Noise(noiseState);
        out[s * stride] = ToCounts(counts);
        phase += entry.phaseStep;
        if (phase >= 1.0) phase -= 1.0;
    }
    entry.phase = phase;
}

// In double, then rounded once to float.
float CountsPerVolt(U16 rangeCode) {
    return static_cast<float>(kFullScaleCounts / static_cast<double>(InputRangeOf(rangeCode).fullScale));
}

}  // namespace

SignalGenerator::SignalGenerator(const ChannelSignal* signals, int count, const U16* channels,
                                 const U16* ranges, double rate)
    : entries{}, entryCount(count), noiseState(0x9E3779B97F4A7C15ull) {
    for (int j = 0; j < count; ++j) {
        const ChannelSignal& signal = signals[channels[j]];
        const double step = signal.shape == Shape::Dc ? 0.0 : signal.frequency / rate;
        entries[j] = {signal, 0.0, step - std::floor(step), CountsPerVolt(ranges[j])};
    }
}

void SignalGenerator::Fill(I16* out, std::int64_t scans) {
    for (int j = 0; j < entryCount; ++j) FillEntry(entries[j], noiseState, out + j, entryCount, scans);
}

void SignalGenerator::HoldStill() {
    for (int j = 0; j < entryCount; ++j) {
        entries[j].signal.shape = Shape::Dc;
        entries[j].signal.noise = 0.0;
    }
}
