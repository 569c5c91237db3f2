// The test variant's memory that runs short: with the variable set, every
// allocation of an array that the program lets fail (new (std::nothrow)
// T[n]; the sample buffer is one) fails above that many bytes, as in a
// process whose memory is exhausted. The shipped program has none of this.
#pragma once

constexpr wchar_t kLargestArrayVariable[] = L"OSVARO_PROBE_LARGEST_ARRAY";
