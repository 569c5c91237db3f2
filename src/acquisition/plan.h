// The acquisition plan: channel list, scans per half buffer, decimation,
// columns and buffer size, from the settings and the granted rate.
#pragma once

#include <cstdint>

struct AppState;

// Whether the mask ticks any of CH0 to CH3.
bool AnyChannelSelected(std::uint32_t channelMask);

// Appends the selected channels to the list; returns the new channelCount.
int BuildChannelList(AppState& state);

// From block.actualRate and windowSeconds sets scansPerHalf, decimation and
// columns; returns readCount, the samples of both halves.
std::int32_t PlanHalfBuffer(AppState& state);
