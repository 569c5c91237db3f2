// 1-2-5 rounding and round-to-nearest-even.
#pragma once

#include <cmath>
#include <cstdint>

// The smallest of ..., 0.1, 0.2, 0.5, 1, 2, 5, 10, ... not below x; 1.0 when
// x > 0 does not hold. When digits is given and x > 0, it receives the
// decimals that multiples of the step's power of ten need.
double NiceStep(double x, std::int32_t* digits = nullptr);

// The integer nearest x, halfway cases to the even neighbour. Callers use
// the low 32 bits.
inline std::int64_t RoundToInt(double x) {
    // Below 2^51 in size, adding and taking away 1.5 x 2^52 leaves x
    // rounded to an integer in the current rounding mode, the default
    // to-nearest-even, as llrint does; inline, where a spectrum's line
    // rounds every bin. Larger values, infinities and NaN take llrint.
    constexpr double kRounder = 6755399441055744.0;
    if (std::fabs(x) < 2251799813685248.0) return static_cast<std::int64_t>((x + kRounder) - kRounder);
    return std::llrint(x);
}

// The low 32 bits of RoundToInt(x), as every caller reads them.
inline std::int32_t RoundToInt32(double x) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(RoundToInt(x)));
}
