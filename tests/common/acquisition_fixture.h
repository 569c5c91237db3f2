// One acquisition on a record of its own, as the program's start makes it
// and its stop ends it, for the core's tests, its benchmark and its fuzzer:
// the record on the heap (it is large), its data area, the start's
// preparation for a mask, a range and a granted rate, and half buffers
// delivered through the whole notification by a transfer that fills them
// from a callable.
#pragma once

#include <cstdint>
#include <memory>

#include "acquisition/app_state.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"
#include "plot_area.h"

// A transfer that hands the half buffer to copy(buffer) and returns its
// code; copy must outlive every notification that the transfer is given to.
template <typename Copy>
HalfBufferTransfer TransferThrough(Copy& copy) {
    return HalfBufferTransfer{
        [](void* context, U16, I16* buffer) -> I16 { return (*static_cast<Copy*>(context))(buffer); }, &copy};
}

// Every sample of list entry j of one half buffer at `to`: level(scan, j),
// scan counted from the half buffer's first, in the order of the samples.
template <typename Level>
void FillScans(const SampleBlock& block, std::int16_t* to, Level&& level) {
    for (std::int32_t s = 0; s < block.scansPerHalf; ++s) {
        for (int j = 0; j < block.channelCount; ++j) to[s * block.channelCount + j] = level(s, j);
    }
}

struct Acquisition {
    explicit Acquisition(const PixelRect& plotRect = kDataArea500x300) {
        state->plotRect = plotRect;
        SetPlotArea(state->exchange, plotRect);
    }
    ~Acquisition() { Stop(); }
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;

    // As the program's start up to the device's calls: the channel list, the
    // granted rate and the preparation. False for no channel, or when the
    // preparation failed, which is then undone as the program undoes it.
    bool Prepare(std::uint32_t mask, double rate, std::uint16_t rangeCode = kRangeBipolar10V) {
        state->channelMask = mask;
        state->rangeCode = rangeCode;
        state->block.actualRate = rate;
        if (BuildChannelList(*state) == 0) return false;
        if (PrepareAcquisition(*state, readCount)) return true;
        ReleaseAcquisition(*state);
        return false;
    }
    // The same, and the gate opens to half buffers.
    bool Start(std::uint32_t mask, double rate, std::uint16_t rangeCode = kRangeBipolar10V) {
        if (!Prepare(mask, rate, rangeCode)) return false;
        OpenGate(state->exchange);
        return true;
    }
    // As the program's stop; harmless when idle.
    void Stop() {
        CloseGate(state->exchange);
        ReleaseAcquisition(*state);
    }

    // Straight into the block's first half, for the steps after a transfer.
    template <typename Level>
    void Fill(Level&& level) {
        FillScans(state->block, state->block.data, level);
    }

    // One whole notification, whose transfer calls copy(buffer).
    template <typename Copy>
    bool Deliver(Copy copy) {
        statusChanged = false;
        return HandleHalfBuffer(*state, TransferThrough(copy), wholePlot, &statusChanged);
    }
    // One whose transfer fills the half buffer from level(scan, entry).
    template <typename Level>
    bool DeliverScans(Level&& level) {
        return Deliver([&](I16* buffer) {
            FillScans(state->block, buffer, level);
            return I16{0};
        });
    }

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    std::int32_t readCount = 0;  // both halves' samples, of the last preparation
    bool wholePlot = false;      // of the last notification that published
    bool statusChanged = false;  // the last notification published the trigger's outcome alone
};
