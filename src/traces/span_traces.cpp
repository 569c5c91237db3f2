/*
 * Condenses a run of interleaved 16-bit scans into every channel's trace, by lending each trace a
 * temporary reader over the caller's memory and computing them together.
 */
#include "traces/span_traces.h"

#include <cstddef>

#include "traces/sample_source.h"

namespace {

// One channel of interleaved counts, read in place, as the block's
// readers hand theirs.
class InterleavedReader final : public SampleSource {
public:
    float Get(std::int32_t row) const override {
        return static_cast<float>(counts.first[row * counts.stride] * counts.voltsPerCount);
    }
    bool HandCounts(SampleCounts& out) const override {
        out = counts;
        return true;
    }

    SampleCounts counts;
};

}  // namespace

void ComputeSpanTraces(ChannelTrace* traces, const InterleavedScans& scans, std::int32_t first,
                       std::int32_t columns, std::int32_t decimation) {
    // Each early return leaves the traces' earlier points as they were.
    if (scans.samples == nullptr || scans.channels < 1 || scans.channels > kMaxChannels) return;
    if (decimation < 1 || first < 0 || first >= scans.scans) return;
    // Whole columns only, so no read passes the last scan: 1000 scans from 100 at 64 a column hold
    // 14, leaving 4 unread.
    const std::int32_t held = (scans.scans - first) / decimation;
    if (columns > held) columns = held;
    if (columns < 1) return;
    // The traces point at these readers only while they compute.
    InterleavedReader readers[kMaxChannels];
    const std::int16_t* firstScan = scans.samples + static_cast<std::ptrdiff_t>(first) * scans.channels;
    for (int i = 0; i < scans.channels; ++i) {
        // Starts one count apart and a stride of the channel count are what ComputeTraces' single
        // integer pass requires.
        readers[i].counts = SampleCounts{firstScan + i, scans.channels, scans.voltsPerCount[i]};
        traces[i].reader = &readers[i];
    }
    ComputeTraces(traces, scans.channels, columns, decimation);
    for (int i = 0; i < scans.channels; ++i) traces[i].reader = nullptr;
}
