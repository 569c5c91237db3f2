#include "acquisition/preparation.h"

#include <new>

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/plan.h"
#include "acquisition/channel_reader.h"
#include "scaling/input_ranges.h"

bool PrepareAcquisition(AppState& state, std::int32_t& readCount) {
    SampleBlock& block = state.block;
    readCount = PlanHalfBuffer(state);

    // Silence, so that nothing the memory held before is ever read as samples.
    block.data = PrepareSampleBuffers(state.exchange.buffers, readCount, block.dataSlot);
    bool allocated = block.data != nullptr;
    for (int i = 0; allocated && i < block.channelCount; ++i) {
        ChannelTrace& trace = state.traces[i];
        trace.xAxis = &state.xAxis;
        trace.yAxis = &state.yAxis;
        block.voltsPerCount[i] = VoltsPerCountFor(block.rangeCodes[i]);
        trace.reader = new (std::nothrow) ChannelReader(block, i);
        allocated = trace.reader != nullptr;
    }
    if (!allocated) return false;
    // The value axis scales itself to this run's signals: until its first
    // half buffer it has no range, and the plot shows no value ticks.
    state.yAxis.value = Range{0.0f, 0.0f};
    state.yAxis.autoscaleBound = 0.0f;
    for (ChannelMeasurements& m : state.measurements) m = ChannelMeasurements{};
    // A run begins without a previous half buffer, trigger mark or Single
    // picture.
    block.firstRow = 0;
    block.incomingRow = 0;
    block.previousHeld = false;
    block.previousAt = nullptr;
    block.previousExtremesKnown = false;
    state.triggerMark = TriggerMark{};
    state.triggerOutcome = TriggerOutcome::Off;
    RearmSingle(state.trigger);
    state.acquiredChannels = 0;
    for (int i = 0; i < block.channelCount; ++i) state.acquiredChannels |= 1u << block.channels[i];
    PublishFrame(state);
    return true;
}

void ReleaseAcquisition(AppState& state) {
    SampleBlock& block = state.block;
    ReleaseSampleBuffers(state.exchange.buffers, block.dataSlot);
    block.data = nullptr;
    for (int i = 0; i < block.channelCount; ++i) {
        ChannelTrace& trace = state.traces[i];
        trace.FreePoints();
        delete trace.reader;
        trace.reader = nullptr;
    }
    block.channelCount = 0;
    for (ChannelMeasurements& m : state.measurements) m = ChannelMeasurements{};
    state.triggerMark = TriggerMark{};
    state.triggerOutcome = TriggerOutcome::Off;
    PublishFrame(state);
    // The published frame has let go of its buffer: this frees it too.
    ReplenishSampleBuffers(state.exchange.buffers);
}
