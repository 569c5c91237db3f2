// The simulated module's sampling clock: a 40 MHz converter clock divided by
// a whole divisor. The divisor nearest to 40 MHz / requested is taken and
// kept within 20 to 40,000, the module's 2,000,000 to 1,000 samples per
// second; the granted rate is 40 MHz / divisor.
#pragma once

constexpr double kConverterClockHz = 40e6;
constexpr double kSmallestDivisor = 20;
constexpr double kLargestDivisor = 40000;

double GrantedRate(double requested);
