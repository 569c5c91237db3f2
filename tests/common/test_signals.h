// What the tests' signals are made of: pi, and a small fast generator that
// sweeps of tens of millions of counts can afford under the sanitizers too.
#pragma once

#include <cstdint>

constexpr double kPi = 3.14159265358979323846;

// Marsaglia's xorshift32; a state of 0 stays 0.
struct Xorshift32 {
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // A count from the generator's high bits.
    std::int16_t Count() { return static_cast<std::int16_t>(Next() >> 16); }
};
