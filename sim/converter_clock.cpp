#include "converter_clock.h"

#include <algorithm>
#include <cmath>

double GrantedRate(double requested) {
    // Zero, negative and NaN requests ask for the slowest clock; clamping
    // before rounding keeps infinities and huge quotients out of the rounding.
    const double quotient = requested > 0 ? kConverterClockHz / requested : kLargestDivisor;
    const double divisor = std::floor(std::clamp(quotient, kSmallestDivisor, kLargestDivisor) + 0.5);
    return kConverterClockHz / divisor;
}
