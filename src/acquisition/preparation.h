// What a start allocates for an acquisition and a stop gives back: the
// plan, the sample buffer and each list entry's reader. Platform-free; the
// Windows start and stop call these with the gate closed (frame_exchange.h)
// and add the device calls and the traces' drawing objects around them.
#pragma once

#include <cstdint>

struct AppState;

// With the channel list built and block.actualRate granted: plans the half
// buffer, allocates the sample buffer and gives every list entry its volts
// per count, the two axes and a new reader, empties the value axis's range,
// then publishes the frame so that no paint shows points or a value axis of
// an earlier run. readCount receives the samples of
// both halves. When an allocation fails the result is false, nothing is
// published and what was allocated stays, so that the user can be told
// before the start is undone: the caller then undoes it with
// ReleaseAcquisition, which leaves nothing allocated and channelCount 0.
bool PrepareAcquisition(AppState& state, std::int32_t& readCount);

// Frees the sample buffer, the traces' points and the readers, empties the
// channel list and publishes the empty frame. Harmless when idle, so a
// repeated stop frees nothing twice. The traces' drawing objects are not
// touched: release them first, while channelCount still counts the traces.
void ReleaseAcquisition(AppState& state);
