#include "acquisition/acquisition_control.h"

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cwchar>

#include "acquisition/app_state.h"
#include "device/device_library.h"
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

// A granted rate as a message names it; "%g" alone would print the C
// library's own spelling of a NaN or an infinity.
void WriteRate(double rate, wchar_t (&text)[32]) {
    if (std::isnan(rate)) {
        std::swprintf(text, 32, L"NaN");
    } else if (std::isinf(rate)) {
        std::swprintf(text, 32, rate > 0 ? L"infinity" : L"-infinity");
    } else {
        std::swprintf(text, 32, L"%g", rate);
    }
}

// The rate the module grants for the requested one; false, after its
// message, when the query fails (it may leave the last run's rate, which the
// module would not run at) or grants a rate that nothing can be planned or
// paced from, nor shown in the field.
bool QueryGrantedRate(HWND dialog, double& actualRate) {
    const I16 query = UD_GetActualRate(appState.card, appState.requestedRate, &actualRate);
    if (query != 0) {
        ShowMessage(dialog, IDS_RATE_QUERY_FAILED, MB_OK, static_cast<int>(query));
        return false;
    }
    if (actualRate > 0 && std::isfinite(actualRate)) return true;
    wchar_t rate[32];
    WriteRate(actualRate, rate);
    ShowMessage(dialog, IDS_RATE_NOT_USABLE, MB_OK, rate);
    return false;
}

// Everything a start made: the sample buffer, the points and the readers.
void ReleaseEverything() { ReleaseAcquisition(appState); }

// The end of a run, by Stop or by the module. The gate is closed before the
// library is asked to stop, holding no lock while it stops: a notification
// in progress finishes, later ones do nothing. Everything the start made
// goes; the dialog keeps the plot's last picture, which needs nothing of
// the run.
void EndRun() {
    CloseGate(appState.exchange);
    U32 count = 0;
    UD_AI_AsyncClear(appState.card, &count);
    ReleaseEverything();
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

    if (!QueryGrantedRate(dialog, block.actualRate)) {
        block.channelCount = 0;
        return false;
    }
    SendDlgItemMessageW(dialog, IDC_RATE_SPIN, UDM_SETPOS32, 0, RoundToInt32(block.actualRate));

    std::int32_t readCount = 0;
    // Told before the start is undone, while the plot still shows what it
    // showed before.
    if (!PrepareAcquisition(appState, readCount)) {
        ShowMessage(dialog, IDS_NO_MEMORY, MB_OK);
        ReleaseAcquisition(appState);
        return false;
    }

    // Without the notification no half buffer is ever taken, and the user
    // would read of a full FIFO instead.
    const I16 callback = UD_AI_EventCallBack(appState.card, kCallbackAdd, kEventHalfBuffer, OnHalfBuffer);
    if (callback != 0) {
        ShowMessage(dialog, IDS_CALLBACK_FAILED, MB_OK, static_cast<int>(callback));
        ReleaseEverything();
        return false;
    }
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
    bool whole = false;
    if (HandleHalfBuffer(appState, UD_AI_AsyncDblBufferTransfer, whole)) InvalidatePlot(whole);
}

void InvalidatePlot(bool whole) {
    const PixelRect& area = appState.plotRect;
    const RECT dataArea = {area.left, area.top, area.right, area.bottom};
    InvalidateRect(appState.plotWindow, whole ? nullptr : &dataArea, FALSE);
}
