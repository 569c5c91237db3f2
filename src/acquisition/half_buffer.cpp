#include "acquisition/half_buffer.h"

#include "acquisition/app_state.h"

bool ProcessPicture(AppState& state) {
    SampleBlock& block = state.block;
    block.UpdateRawRanges();

    // Both axes, always, the time axis first; the traces then map every
    // point of this half buffer with the axes it produced.
    bool changed = state.xAxis.Update(state.plotRect, block.columns);
    changed |= state.yAxis.Autoscale(state.plotRect, block.channelCount, block.rawRange,
                                     block.voltsPerCount);
    for (int i = 0; i < block.channelCount; ++i) {
        state.traces[i].Compute(block.columns, block.decimation);
    }
    return changed;
}

bool ProcessHalfBuffer(AppState& state) {
    const bool changed = ProcessPicture(state);
    const SampleBlock& block = state.block;
    MeasureChannels(block.data, block.scansPerHalf, block.channelCount, state.measurements);
    return changed;
}
