#include "acquisition/half_buffer.h"

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/trigger_pass.h"

bool HandleHalfBuffer(AppState& state, HalfBufferTransfer transfer, bool& wholePlot) {
    // Held to the end: Stop's closing of the gate waits for this half buffer.
    GateHold gate(state.exchange);
    if (!gate.open) return false;
    // The trigger decides where the transfer writes and which scans the
    // picture shows, and may keep the last picture instead.
    const TriggerPass trigger = BeginTriggerPass(state);
    // What a failed transfer leaves in the buffer is no signal: drawn, it
    // would read as a flat 0 V on every channel. The run ends with it, so
    // the trigger takes nothing of it over either.
    const I16 result = transfer.copy(transfer.context, state.card, state.block.Incoming());
    if (result != 0) {
        gate.CloseOnFailedTransfer(result);
        return false;
    }
    const bool picture = ChooseShownScans(state, trigger);
    if (picture) {
        wholePlot = ProcessHalfBuffer(state);
        PublishFrameWithScans(state);
    }
    EndTriggerPass(state, trigger, picture);
    return picture;
}

namespace {

// The picture's steps after the raw ranges; a follower reads behind the
// traces' column pass.
bool AxesAndTraces(AppState& state, CountsFollower* follower) {
    SampleBlock& block = state.block;

    // Both axes, always, the time axis first; the traces then map every
    // point of this half buffer with the axes it produced.
    bool changed = state.xAxis.Update(state.plotRect, block.columns);
    changed |= state.yAxis.Autoscale(state.plotRect, block.channelCount, block.rawRange,
                                     block.voltsPerCount);
    ComputeTraces(state.traces, block.channelCount, block.columns, block.decimation, follower);
    return changed;
}

}  // namespace

bool ProcessPicture(AppState& state) {
    state.block.UpdateRawRanges();
    return AxesAndTraces(state, nullptr);
}

bool ProcessHalfBuffer(AppState& state) {
    // The measurements' extremes come from the raw-range pass, their sums
    // from the traces' columns, and their crossings from a search close
    // behind the column pass, while the caches still hold its samples.
    SampleBlock& block = state.block;
    RawRange extremes[kMaxChannels];
    block.UpdateRawRanges(extremes);
    MeasurementsAlongColumns measuring(block.Shown(), block.scansPerHalf, block.channelCount, extremes);
    const bool changed = AxesAndTraces(state, &measuring);
    measuring.Finish(state.measurements);
    return changed;
}
