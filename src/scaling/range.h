// Pairs of bounds whose updates report whether anything changed.
#pragma once

#include <cstdint>
#include <limits>

// Bounds of 32-bit floats. No order is enforced: an empty accumulator is
// (+inf, -inf), and the value axis's pixel range runs bottom row first.
struct Range {
    float lo;
    float hi;

    bool Set(float newLo, float newHi);  // true when either end was assigned
    bool Extend(float newLo, float newHi) {
        // Inline: the traces include every sample. Written as "unless
        // hi >= newHi" on purpose: a NaN on either side assigns hi, never lo.
        bool changed = false;
        if (lo > newLo) { lo = newLo; changed = true; }
        if (!(hi >= newHi)) { hi = newHi; changed = true; }
        return changed;
    }
    bool Include(float v) { return Extend(v, v); }
    double Span() const { return static_cast<double>(hi) - static_cast<double>(lo); }
};

// An accumulator that the first Include or Extend replaces at both ends.
inline Range EmptyRange() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return Range{inf, -inf};
}

// Raw converter counts of one half buffer.
struct RawRange {
    std::int16_t lo;
    std::int16_t hi;

    bool Set(std::int16_t newLo, std::int16_t newHi);
    bool Extend(std::int16_t newLo, std::int16_t newHi);
    bool Include(std::int16_t v) {
        // Inline: this runs once per sample in the raw-range pass.
        bool changed = false;
        if (v < lo) { lo = v; changed = true; }
        if (v > hi) { hi = v; changed = true; }
        return changed;
    }
};

// value = bound unless value >= bound holds: max(value, bound) for ordinary
// numbers, and a NaN on either side assigns.
void AtLeast(float& value, float bound);
