// Scaled samples of one channel, as a trace reads them.
#pragma once

#include <cstdint>

// A channel's raw counts where they lie: row r's count is first[r * stride],
// and its voltage that count times voltsPerCount, rounded to float.
struct SampleCounts {
    const std::int16_t* first = nullptr;
    std::int32_t stride = 1;
    float voltsPerCount = 0.0f;
};

// The trace reads through this interface; the acquisition provides the
// reader of the sample block, tests and other sources provide their own.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    virtual float Get(std::int32_t row) const = 0;

    // A source whose samples are counts in memory hands them over, so that
    // the trace reads them in place instead of one call per sample; Get must
    // then give exactly first[row * stride] * voltsPerCount as a float.
    virtual bool HandCounts(SampleCounts&) const { return false; }
};
