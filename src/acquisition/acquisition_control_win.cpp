#include "acquisition/acquisition_control.h"

#include <windows.h>
#include <commctrl.h>

#include <cmath>

#include "acquisition/app_state.h"
#include "acquisition/device_library.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/half_buffer.h"
#include "acquisition/plan.h"
#include "acquisition/preparation.h"
#include "res/resource.h"
#include "scaling/nice_step.h"
#include "ui/show_message.h"

namespace {

// Steps that leave the program's state untouched when they fail.
bool ConfigureInput(HWND dialog) {
    const U16 card = appState.card;
    const I16 channels = UD_AI_Channel_Config(card, kAllChannelsConfig, kAllChannelsConfig,
                                              kAllChannelsConfig, kAllChannelsConfig);
    if (channels != 0) {
        ShowMessage(dialog, IDS_CHANNEL_CONFIG_FAILED, MB_OK, static_cast<int>(channels));
        return false;
    }
    const I16 trigger = UD_AI_Trigger_Config(card, kTriggerSource, kTriggerMode, kTriggerControl,
                                             0, 0, 0, 0);
    if (trigger != 0) {
        ShowMessage(dialog, IDS_TRIGGER_CONFIG_FAILED, MB_OK, static_cast<int>(trigger));
        return false;
    }
    const I16 mode = UD_AI_AsyncDblBufferMode(card, kDoubleBufferOn);
    if (mode != 0) {
        ShowMessage(dialog, IDS_DOUBLE_BUFFER_FAILED, MB_OK, static_cast<int>(mode));
        return false;
    }
    return true;
}

// Everything a start made: the traces' drawing objects, then the sample
// buffer, the points and the readers (while channelCount still counts them).
void ReleaseEverything() {
    for (int i = 0; i < appState.block.channelCount; ++i) appState.traces[i].ReleaseDrawingObjects();
    ReleaseAcquisition(appState);
}

}  // namespace

bool StartAcquisition(HWND dialog) {
    const bool running = appState.block.channelCount > 0;
    // With no channel ticked there is nothing to start in its place.
    if (running && !AnyChannelSelected(appState.channelMask)) return false;
    // A second start would append to the running channel list; begin anew.
    if (running) StopAcquisition();
    if (!ConfigureInput(dialog)) return false;
    SampleBlock& block = appState.block;
    if (BuildChannelList(appState) == 0) return false;

    const I16 rateQuery = UD_GetActualRate(appState.card, appState.requestedRate, &block.actualRate);
    // Nothing can be planned or paced from such a rate, nor shown in the field.
    if (!(block.actualRate > 0 && std::isfinite(block.actualRate))) {
        block.channelCount = 0;
        ShowMessage(dialog, IDS_CONT_READ_FAILED, MB_OK, static_cast<int>(rateQuery));
        return false;
    }
    SendDlgItemMessageW(dialog, IDC_RATE_SPIN, UDM_SETPOS32, 0, RoundToInt32(block.actualRate));

    std::int32_t readCount = 0;
    if (!PrepareAcquisition(appState, readCount)) {
        ShowMessage(dialog, IDS_NO_MEMORY, MB_OK);
        return false;
    }
    for (int i = 0; i < block.channelCount; ++i) appState.traces[i].SetColour(block.channels[i]);

    UD_AI_EventCallBack(appState.card, kCallbackAdd, kEventHalfBuffer, OnHalfBuffer);
    OpenGate(appState.exchange);
    const I16 read = UD_AI_ContReadMultiChannels(appState.card, block.channelCount, block.channels,
                                                 block.rangeCodes, nullptr,
                                                 static_cast<U32>(readCount), block.actualRate,
                                                 kAsynchronous);
    if (read != 0) {
        CloseGate(appState.exchange);
        ShowMessage(dialog, IDS_CONT_READ_FAILED, MB_OK, static_cast<int>(read));
        ReleaseEverything();
        return false;
    }
    return true;
}

void StopAcquisition() {
    // Closed before the library is asked to stop, holding no lock while it
    // stops: a notification in progress finishes, later ones do nothing.
    CloseGate(appState.exchange);
    U32 count = 0;
    UD_AI_AsyncClear(appState.card, &count);
    ReleaseEverything();
}

RunStatus PollAcquisitionStatus() {
    BOOLEAN stopped = 0;
    U32 count = 0;
    const I16 status = UD_AI_AsyncCheck(appState.card, &stopped, &count);
    if (status == 0 && stopped) {
        UD_AI_AsyncClear(appState.card, &count);
        return RunStatus::Ended;
    }
    if (status == kErrorFifoOverflow) {
        UD_AI_AsyncClear(appState.card, &count);
        return RunStatus::FifoOverflow;
    }
    return RunStatus::Running;
}

void DASK_CALL OnHalfBuffer() noexcept {
    bool whole = false;
    if (HandleHalfBuffer(appState, UD_AI_AsyncDblBufferTransfer, whole)) InvalidatePlot(whole);
}

void InvalidatePlot(bool whole) {
    const PixelRect& area = appState.plotRect;
    const RECT dataArea = {area.left, area.top, area.right, area.bottom};
    InvalidateRect(appState.plotWindow, whole ? nullptr : &dataArea, FALSE);
}
