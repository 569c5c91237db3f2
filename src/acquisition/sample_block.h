// The acquisition plan together with the buffer that each half buffer of
// samples is copied into.
#pragma once

#include <cstdint>

#include "columns/column_counts.h"
#include "scaling/range.h"

struct SampleBlock {
    // readCount samples, scan-major, in the buffer that the block writes now
    // (acquisition/sample_buffers.h: a picture hands it to the published
    // frame, and the block goes on in another); null while idle.
    std::int16_t* data = nullptr;
    int dataSlot = -1;  // data's slot in the exchange's store
    std::int32_t scansPerHalf = 0;
    double actualRate = 0.0;       // granted by the device library
    std::uint16_t channels[kMaxChannels] = {};
    std::uint16_t rangeCodes[kMaxChannels] = {};
    std::uint16_t channelCount = 0;  // 0 whenever no acquisition is prepared
    std::int32_t columns = 0;
    std::int32_t decimation = 0;
    RawRange rawRange[kMaxChannels] = {};
    float voltsPerCount[kMaxChannels] = {};

    // While the trigger keeps the previous half buffer in the first half of
    // data, the transfer writes the second, and the picture's scans may begin
    // anywhere in between (acquisition/trigger_pass.h). Otherwise both
    // rows are 0, as the processing always used the buffer.
    std::int32_t firstRow = 0;     // the shown scans' first row in data
    std::int32_t incomingRow = 0;  // where the transfer writes
    bool previousHeld = false;     // this run's previous half buffer is kept
    // Where the previous half buffer's scans lie: in data's rows from 0 or
    // from scansPerHalf, or in the buffer that its picture handed to the
    // published frame, which nobody writes; the trigger brings them to
    // data's rows from 0 (acquisition/trigger_pass.h).
    const std::int16_t* previousAt = nullptr;
    // Each list entry's smallest and largest sample of the shown scans, as
    // the half buffer's processing found them.
    RawRange shownExtremes[kMaxChannels] = {};
    // Whether shownExtremes are also the previous half buffer's: its picture
    // showed exactly its scans, and nothing writes them until the next
    // picture's processing. The trigger's search passes over a previous
    // half buffer whose source cannot reach the bound it seeks.
    bool previousExtremesKnown = false;

    std::int16_t* Incoming() const { return data + incomingRow * channelCount; }
    const std::int16_t* Shown() const { return data + firstRow * channelCount; }

    float ToVolts(int raw, int index) const { return static_cast<float>(raw * voltsPerCount[index]); }
    // Row 0 is the shown scans' first.
    float VoltsAt(std::int32_t row, int index) const {
        return ToVolts(data[(firstRow + row) * channelCount + index], index);
    }

    // Each list entry's smallest and largest raw sample of the shown scans,
    // starting from (0, 0); given extremes, also those samples themselves
    // there, without 0.
    void UpdateRawRanges(RawRange* extremes = nullptr);
};
