#include "acquisition/trigger_pass.h"

#include <cstring>

#include "acquisition/app_state.h"
#include "trigger/trigger_level.h"
#include "trigger/trigger_position.h"
#include "trigger/trigger_search.h"

namespace {

// The previous half buffer's scans from row `from` on to the same rows of
// the block's buffer, where the picture's scans lie together with the
// current half buffer's.
void BringPreviousScans(SampleBlock& block, std::int32_t from) {
    if (block.previousAt == block.data || from >= block.scansPerHalf) return;
    const std::size_t at = static_cast<std::size_t>(from) * block.channelCount;
    const std::size_t count = static_cast<std::size_t>(block.scansPerHalf) * block.channelCount - at;
    std::memcpy(block.data + at, block.previousAt + at, count * sizeof(std::int16_t));
}

int SourcePosition(const SampleBlock& block, const TriggerSettings& settings) {
    if (!settings.IsOn()) return -1;
    for (int j = 0; j < block.channelCount; ++j) {
        if (block.channels[j] == settings.source) return j;
    }
    return -1;
}

}  // namespace

TriggerPass BeginTriggerPass(AppState& state) {
    TriggerPass pass;
    const TriggerTaken taken = TakeTriggerForHalfBuffer(state.trigger);
    pass.settings = taken.settings;
    pass.singleFired = taken.singleFired;
    pass.forced = taken.forced;
    SampleBlock& block = state.block;
    pass.source = SourcePosition(block, pass.settings);
    block.incomingRow = pass.source < 0 ? 0 : block.scansPerHalf;
    // Where the transfer is about to write, the previous half buffer would be
    // lost: it goes to the first half first. Anywhere else (in a buffer that
    // its picture handed over, which nobody writes) it stays, and the search
    // reads it there.
    if (block.incomingRow != 0 && block.previousHeld && block.previousAt == block.Incoming()) {
        BringPreviousScans(block, 0);
        block.previousAt = block.data;
    }
    pass.incoming = block.Incoming();
    return pass;
}

bool ChooseShownScans(AppState& state, const TriggerPass& pass) {
    SampleBlock& block = state.block;
    TriggerMark& mark = state.triggerMark;
    if (pass.source < 0) {
        block.firstRow = 0;
        mark.shown = false;
        state.triggerOutcome = TriggerOutcome::Off;
        return true;
    }
    const TriggerSettings& settings = pass.settings;
    if (settings.mode == TriggerMode::Single && pass.singleFired) return false;

    // The band follows the autoscale of the last picture, whatever span it
    // showed (a fixed span wider than the signal would leave it no
    // crossing): this one's is made from the scans that the search chooses.
    const RangeLevel level = LevelOnRange(settings.levelVolts, block.voltsPerCount[pass.source]);
    const CrossingRule rule{level.counts,
                            HysteresisCounts(state.yAxis.autoscaleBound, block.voltsPerCount[pass.source]),
                            settings.edge};
    SampleHistory history{block.previousHeld ? block.previousAt : block.data, block.channelCount,
                          pass.source, block.scansPerHalf, block.previousHeld, pass.incoming};
    if (block.previousExtremesKnown) {
        history.previousExtremesKnown = true;
        history.previousExtremes = block.shownExtremes[pass.source];
    }
    const std::int32_t column = TriggerColumn(block.columns, settings.positionPercent);
    const std::int32_t first = TriggeredFirstRow(history, column, block.decimation, rule);
    if (first == kNoCrossing) {
        if (settings.mode != TriggerMode::Auto && !pass.forced) {
            state.triggerOutcome = TriggerOutcome::Waiting;
            return false;
        }
        block.firstRow = block.scansPerHalf;  // the newest half buffer, untriggered
        mark.shown = false;
        state.triggerOutcome = TriggerOutcome::Untriggered;
        return true;
    }
    // Only the previous half buffer's scans that the picture shows are copied.
    if (block.previousHeld) BringPreviousScans(block, first);
    block.firstRow = first;
    mark.shown = true;
    state.triggerOutcome = TriggerOutcome::Triggered;
    mark.channel = block.channels[pass.source];
    mark.column = column;
    mark.levelVolts = static_cast<float>(level.volts);
    return true;
}

void EndTriggerPass(AppState& state, const TriggerPass& pass, bool published) {
    SampleBlock& block = state.block;
    block.previousAt = pass.incoming;
    block.previousHeld = true;
    // A picture of exactly the scans that become the previous half buffer
    // found their extremes, which stay in shownExtremes until the next
    // picture's processing, after its search.
    block.previousExtremesKnown = published && block.firstRow == block.incomingRow;
    if (published && pass.settings.mode == TriggerMode::Single && (state.triggerMark.shown || pass.forced)) {
        MarkSingleFired(state.trigger);
    }
}
