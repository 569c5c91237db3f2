#include "acquisition/acquisition_control.h"

#include <windows.h>

#include <cmath>
#include <cstdint>

#include "acquisition/app_state.h"
#include "device/device_library.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"

namespace {

RunStart FailedAt(RunStart start, StartFailure step) {
    start.failure = step;
    return start;
}

// Records a failed step; true when the library's result is success.
bool Succeeded(RunStart& start, StartFailure step, I16 result) {
    if (result == 0) return true;
    start.failure = step;
    start.code = static_cast<int>(result);
    return false;
}

// Steps that leave the program's state untouched when they fail.
bool ConfigureInput(RunStart& start) {
    const U16 card = appState.card;
    return Succeeded(start, StartFailure::ChannelConfig,
                     UD_AI_Channel_Config(card, kAllChannelsConfig, kAllChannelsConfig,
                                          kAllChannelsConfig, kAllChannelsConfig)) &&
           Succeeded(start, StartFailure::TriggerConfig,
                     UD_AI_Trigger_Config(card, kTriggerSource, kTriggerMode, kTriggerControl, 0, 0,
                                          0, 0)) &&
           Succeeded(start, StartFailure::DoubleBuffer,
                     UD_AI_AsyncDblBufferMode(card, kDoubleBufferOn));
}

// The rate the module grants for the requested one, into block.actualRate.
// False when the query fails (it may leave the last run's rate, which the
// module would not run at) or grants a rate that nothing can be planned or
// paced from, nor shown in the field.
bool QueryGrantedRate(RunStart& start) {
    double& rate = appState.block.actualRate;
    if (!Succeeded(start, StartFailure::RateQuery,
                   UD_GetActualRate(appState.card, appState.requestedRate, &rate)))
        return false;
    start.grantedRate = rate;
    start.rateGranted = rate > 0 && std::isfinite(rate);
    if (!start.rateGranted) start.failure = StartFailure::RateNotUsable;
    return start.rateGranted;
}

// Without the notification no half buffer is ever taken, and the user
// would read of a full FIFO instead. The gate opens before the read starts,
// so that its first half buffer is taken, and closes again if it fails.
bool StartReading(RunStart& start, std::int32_t readCount) {
    if (!Succeeded(start, StartFailure::Callback,
                   UD_AI_EventCallBack(appState.card, kCallbackAdd, kEventHalfBuffer, OnHalfBuffer)))
        return false;
    SampleBlock& block = appState.block;
    OpenGate(appState.exchange);
    const I16 read = UD_AI_ContReadMultiChannels(appState.card, block.channelCount, block.channels,
                                                 block.rangeCodes, nullptr,
                                                 static_cast<U32>(readCount), block.actualRate,
                                                 kAsynchronous);
    if (read != 0) CloseGate(appState.exchange);
    return Succeeded(start, StartFailure::ContinuousRead, read);
}

// The end of a run, by Stop or by the module. The gate is closed before the
// library is asked to stop, holding no lock while it stops: a notification
// in progress finishes, later ones do nothing. Then everything the start
// made goes: the sample buffer, the points and the readers.
void EndRun() {
    CloseGate(appState.exchange);
    U32 count = 0;
    UD_AI_AsyncClear(appState.card, &count);
    ReleaseAcquisition(appState);
}

}  // namespace

RunStart StartAcquisition() {
    RunStart start;
    const bool running = appState.block.channelCount > 0;
    // With no channel ticked there is nothing to start in its place.
    if (running && !AnyChannelSelected(appState.channelMask))
        return FailedAt(start, StartFailure::NothingTicked);
    // A second start would append to the running channel list; begin anew.
    if (running) {
        EndRun();
        start.endedRun = true;
    }
    if (!ConfigureInput(start)) return start;
    if (BuildChannelList(appState) == 0) return FailedAt(start, StartFailure::NothingTicked);
    if (!QueryGrantedRate(start)) return start;
    std::int32_t readCount = 0;
    if (!PrepareAcquisition(appState, readCount)) return FailedAt(start, StartFailure::NoMemory);
    StartReading(start, readCount);
    return start;
}

void UndoFailedStart(const RunStart& start) {
    switch (start.failure) {
        case StartFailure::RateQuery:
        case StartFailure::RateNotUsable:
            // Only the channel list was built.
            appState.block.channelCount = 0;
            break;
        case StartFailure::NoMemory:
        case StartFailure::Callback:
        case StartFailure::ContinuousRead:
            ReleaseAcquisition(appState);
            break;
        default:
            break;
    }
}

void StopAcquisition() { EndRun(); }

RunCheck PollAcquisitionStatus() {
    // A failed transfer has closed the gate already; the module may have
    // overflowed since, but that is what the failure led to.
    const std::int16_t transfer = TakeFailedTransfer(appState.exchange);
    if (transfer != 0) {
        EndRun();
        return RunCheck{RunStatus::TransferFailed, transfer};
    }
    BOOLEAN stopped = 0;
    U32 count = 0;
    const I16 status = UD_AI_AsyncCheck(appState.card, &stopped, &count);
    if (status == 0 && !stopped) return RunCheck{RunStatus::Running, 0};
    // Any other failure hides whether the FIFO overflowed or the run ended:
    // the run is stopped as on an overflow.
    EndRun();
    if (status == 0) return RunCheck{RunStatus::Ended, 0};
    if (status == kErrorFifoOverflow) return RunCheck{RunStatus::FifoOverflow, status};
    return RunCheck{RunStatus::CheckFailed, status};
}

#if defined(_WIN32) && !defined(_WIN64)
// On x86 the library's own thread need not keep the stack aligned as this
// compiler's vector code assumes; the notification aligns it on entry.
__attribute__((force_align_arg_pointer))
#endif
void DASK_CALL OnHalfBuffer() noexcept {
    const HalfBufferTransfer library{
        [](void*, U16 card, I16* buffer) { return UD_AI_AsyncDblBufferTransfer(card, buffer); }, nullptr};
    bool whole = false;
    bool statusChanged = false;
    if (HandleHalfBuffer(appState, library, whole, &statusChanged) || statusChanged) InvalidatePlot(whole);
}

// Called from both threads: the data area as the dialog handed it over
// last, never the dialog's own record, which a resize rewrites.
void InvalidatePlot(bool whole) {
    const PixelRect area = ReadPlotArea(appState.exchange);
    const RECT dataArea = {area.left, area.top, area.right, area.bottom};
    InvalidateRect(appState.plotWindow, whole ? nullptr : &dataArea, FALSE);
}
