#include "acquisition/frame_exchange.h"

#include <new>
#include <utility>

#include "acquisition/app_state.h"

namespace {

// Assigning into vectors that already have the size reuses their storage,
// so after the first half buffer of a run the copies allocate nothing. A
// copy that cannot get its storage leaves the trace out of this frame: the
// exception must not leave through the device library's callback or a paint.
void CopyPoints(const ChannelTrace& from, ChannelTrace& to) {
    try {
        to.meanPoints = from.meanPoints;
        to.envelopePoints = from.envelopePoints;
        to.bandPoints = from.bandPoints;
        to.columnVolts = from.columnVolts;
    } catch (const std::bad_alloc&) {
        to.FreePoints();
    }
    to.columns = from.columns;
}

PlotPlan PlanOf(const SampleBlock& block) {
    PlotPlan plan;
    plan.channelCount = block.channelCount;
    for (int i = 0; i < kMaxChannels; ++i) {
        plan.channels[i] = block.channels[i];
        plan.voltsPerCount[i] = block.voltsPerCount[i];
    }
    plan.columns = block.columns;
    plan.decimation = block.decimation;
    plan.scansPerHalf = block.scansPerHalf;
    plan.actualRate = block.actualRate;
    return plan;
}

void CopyFrameHead(const PlotPlan& plan, const TriggerMark& mark, TriggerOutcome outcome, const Axis& xAxis,
                   const Axis& yAxis, PlotFrame& to) {
    to.plan = plan;
    to.mark = mark;
    to.triggerOutcome = outcome;
    to.xAxis = xAxis;
    to.yAxis = yAxis;
}

void CopyFrame(const PlotPlan& plan, const TriggerMark& mark, TriggerOutcome outcome, const Axis& xAxis,
               const Axis& yAxis, const ChannelTrace* traces, const ChannelMeasurements* measurements,
               PlotFrame& to) {
    CopyFrameHead(plan, mark, outcome, xAxis, yAxis, to);
    for (int i = 0; i < kMaxChannels; ++i) {
        CopyPoints(traces[i], to.traces[i]);
        to.measurements[i] = measurements[i];
    }
}

// The arrays change hands whole, with the column count they were made for:
// the processing takes the published frame's last ones, which the next
// picture writes over entirely, so nothing is copied and nothing allocated.
void SwapPoints(ChannelTrace& processing, ChannelTrace& published) {
    processing.meanPoints.swap(published.meanPoints);
    processing.envelopePoints.swap(published.envelopePoints);
    processing.bandPoints.swap(published.bandPoints);
    processing.columnVolts.swap(published.columnVolts);
    std::swap(processing.columns, published.columns);
}

// Each trace's arrays go to the published frame by handOver(processing,
// published), a copy or a swap; the scans go in as the frame's, in place of
// its last.
template <class HandOver>
void PublishWith(AppState& state, ShownScans& scans, HandOver handOver) {
    std::lock_guard<std::mutex> hold(state.exchange.frameLock);
    PlotFrame& published = state.exchange.published;
    CopyFrameHead(PlanOf(state.block), state.triggerMark, state.triggerOutcome, state.xAxis, state.yAxis, published);
    for (int i = 0; i < kMaxChannels; ++i) {
        handOver(state.traces[i], published.traces[i]);
        published.measurements[i] = state.measurements[i];
    }
    MoveScans(scans, published.scans);
}

}  // namespace

void SetPlotArea(FrameExchange& exchange, const PixelRect& area) {
    std::lock_guard<std::mutex> hold(exchange.frameLock);
    exchange.plotArea = area;
}

PixelRect ReadPlotArea(FrameExchange& exchange) {
    std::lock_guard<std::mutex> hold(exchange.frameLock);
    return exchange.plotArea;
}

void OpenGate(FrameExchange& exchange) {
    std::lock_guard<std::mutex> hold(exchange.processingLock);
    exchange.open = true;
    exchange.failedTransfer = 0;
}

void CloseGate(FrameExchange& exchange) {
    std::lock_guard<std::mutex> hold(exchange.processingLock);
    exchange.open = false;
}

std::int16_t TakeFailedTransfer(FrameExchange& exchange) {
    std::lock_guard<std::mutex> hold(exchange.processingLock);
    const std::int16_t code = exchange.failedTransfer;
    exchange.failedTransfer = 0;
    return code;
}

void PublishFrame(AppState& state) {
    ShownScans none;
    PublishWith(state, none, CopyPoints);
}

void PublishFrameWithScans(AppState& state) {
    SampleBlock& block = state.block;
    ShownScans shown;
    HandOverBlockBuffer(state.exchange.buffers, block.data, block.dataSlot, block.firstRow * block.channelCount,
                        block.scansPerHalf, block.channelCount, shown);
    PublishWith(state, shown, SwapPoints);
}

void PublishTriggerOutcome(AppState& state) {
    std::lock_guard<std::mutex> hold(state.exchange.frameLock);
    state.exchange.published.triggerOutcome = state.triggerOutcome;
}

void TakeFrame(FrameExchange& exchange, PlotFrame& into) {
    {
        std::lock_guard<std::mutex> hold(exchange.frameLock);
        const PlotFrame& from = exchange.published;
        CopyFrame(from.plan, from.mark, from.triggerOutcome, from.xAxis, from.yAxis, from.traces,
                  from.measurements, into);
        ShareScans(from.scans, into.scans);
    }
    // What `into` let go of may be another run's, or one more than the
    // processing needs; what it took the processing cannot fill again.
    ReplenishSampleBuffers(exchange.buffers);
}
