#include "scaling/nice_step.h"

#include <cmath>

double NiceStep(double x, std::int32_t* digits) {
    if (!(x > 0.0)) return 1.0;

    // 10^(p-1) < x <= 10^p
    const double p = std::ceil(std::log10(x));
    if (digits) *digits = p < 0.0 ? -RoundToInt32(p) : 0;

    const double s = std::pow(10.0, p);
    const double r = x / s;  // in (0.1, 1]
    const double m = r > 0.5 ? 1.0 : r > 0.2 ? 0.5 : 0.2;
    return m * s;
}

std::int64_t RoundToInt(double x) {
    // The current rounding mode, which is the default to-nearest-even.
    return std::llrint(x);
}
