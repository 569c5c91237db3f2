#include "acquisition/plan.h"

#include "acquisition/app_state.h"
#include "scaling/nice_step.h"

bool AnyChannelSelected(std::uint32_t channelMask) { return (channelMask & ((1u << kMaxChannels) - 1)) != 0; }

int BuildChannelList(AppState& state) {
    SampleBlock& block = state.block;
    for (std::uint16_t ch = 0; ch < kMaxChannels; ++ch) {
        if (!(state.channelMask >> ch & 1u)) continue;
        // The list is appended to; a start that finds it full must not run
        // past its four entries.
        if (block.channelCount == kMaxChannels) break;
        block.channels[block.channelCount] = ch;
        block.rangeCodes[block.channelCount] = state.rangeCode;
        ++block.channelCount;
    }
    return block.channelCount;
}

std::int32_t PlanHalfBuffer(AppState& state) {
    SampleBlock& block = state.block;
    const double scansWanted = block.actualRate * state.windowSeconds;

    // Nearest (ties to even), then down to a multiple of 256, then clamped:
    // a rate of 0 or one that is not a number still gets 256 scans.
    std::int32_t scans = RoundToInt32(scansWanted);
    scans &= ~std::int32_t{0xFF};
    if (scans < 256) scans = 256;
    if (scans > 65536) scans = 65536;

    block.scansPerHalf = scans;
    block.decimation = scans >> 10;
    if (block.decimation == 0) block.decimation = 1;
    block.columns = scans / block.decimation;
    return scans * block.channelCount * 2;
}
