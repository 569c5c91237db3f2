#include "acquisition/half_buffer.h"

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/trigger_pass.h"
#include "columns/column_counts.h"
#include "measure/channel_measurements.h"
#include "traces/channel_trace.h"

bool HandleHalfBuffer(AppState& state, HalfBufferTransfer transfer, bool& wholePlot, bool* statusChanged) {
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
    const TriggerOutcome outcomeBefore = state.triggerOutcome;
    const bool picture = ChooseShownScans(state, trigger);
    if (picture) {
        wholePlot = ProcessHalfBuffer(state);
        PublishFrameWithScans(state);
    } else if (state.triggerOutcome != outcomeBefore) {
        // Waiting shows while the picture stays: published once, on the
        // change, so that a half buffer without a crossing costs no lock.
        PublishTriggerOutcome(state);
        if (statusChanged != nullptr) *statusChanged = true;
    }
    EndTriggerPass(state, trigger, picture);
    return picture;
}

namespace {

// Both axes, always, the time axis first, on the data area that the dialog
// handed over last; the traces then map every point of this half buffer
// with the axes it produced. Returns whether one changed.
bool UpdateAxes(AppState& state) {
    const SampleBlock& block = state.block;
    const PixelRect area = ReadPlotArea(state.exchange);
    bool changed = state.xAxis.Update(area, block.columns);
    changed |= state.yAxis.Scale(area, block.channelCount, block.rawRange, block.voltsPerCount,
                                 ReadScaleBound(state.scale));
    return changed;
}

}  // namespace

bool ProcessPicture(AppState& state) {
    SampleBlock& block = state.block;
    block.UpdateRawRanges(block.shownExtremes);
    const bool changed = UpdateAxes(state);
    ComputeTraces(state.traces, block.channelCount, block.columns, block.decimation);
    return changed;
}

bool ProcessHalfBuffer(AppState& state) {
    SampleBlock& block = state.block;
    // The measurements' extremes come from the raw-range pass, which gives
    // their crossings' band before the column pass.
    block.UpdateRawRanges(block.shownExtremes);
    const bool changed = UpdateAxes(state);
    TracesFromCounts traces;
    if (!BeginTracesFromCounts(state.traces, block.channelCount, block.columns, block.decimation, traces)) {
        // Traces summed in floats leave the measurements a pass of their own.
        for (int i = 0; i < block.channelCount; ++i) state.traces[i].Compute(block.columns, block.decimation);
        MeasureChannels(block.Shown(), block.scansPerHalf, block.channelCount, state.measurements);
        return changed;
    }
    // Each block of columns goes to the traces and then to the measurements
    // while the caches still hold its counts and its samples: their sums
    // come from the columns' sums, their crossings from the columns'
    // extremes and the samples of the few columns that reach both sides of
    // the band.
    MeasurementsAlongColumns measuring(block.Shown(), block.scansPerHalf, block.channelCount, block.shownExtremes);
    CountColumnsInBlocks(traces.first, block.channelCount, block.decimation, block.columns,
                         [&](const CountedColumns& columns) {
                             StoreColumns(traces, columns);
                             measuring.Columns(columns);
                         });
    measuring.Finish(state.measurements);
    return changed;
}
