#include "ui/run_control.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>

#include "acquisition/acquisition_control.h"
#include "acquisition/app_state.h"
#include "acquisition/plan.h"
#include "plot/paint_plot_win.h"
#include "res/resource.h"
#include "scaling/nice_step.h"
#include "ui/plot_input_zoom.h"
#include "ui/plot_menu.h"
#include "ui/show_message.h"
#include "ui/rate_field.h"

namespace {

// An overflow or the end of a run is shown within a tenth of a second; the
// check itself costs next to nothing.
constexpr UINT kStatusPollMs = 100;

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

// The message of a failed start; a start with no channel ticked has none.
void ShowStartFailure(HWND dialog, const RunStart& start) {
    switch (start.failure) {
        case StartFailure::ChannelConfig:
            ShowMessage(dialog, IDS_CHANNEL_CONFIG_FAILED, MB_OK, start.code);
            break;
        case StartFailure::TriggerConfig:
            ShowMessage(dialog, IDS_TRIGGER_CONFIG_FAILED, MB_OK, start.code);
            break;
        case StartFailure::DoubleBuffer:
            ShowMessage(dialog, IDS_DOUBLE_BUFFER_FAILED, MB_OK, start.code);
            break;
        case StartFailure::RateQuery: ShowMessage(dialog, IDS_RATE_QUERY_FAILED, MB_OK, start.code); break;
        case StartFailure::RateNotUsable: {
            wchar_t rate[32];
            WriteRate(start.grantedRate, rate);
            ShowMessage(dialog, IDS_RATE_NOT_USABLE, MB_OK, rate);
            break;
        }
        case StartFailure::NoMemory: ShowMessage(dialog, IDS_NO_MEMORY, MB_OK); break;
        case StartFailure::Callback: ShowMessage(dialog, IDS_CALLBACK_FAILED, MB_OK, start.code); break;
        case StartFailure::ContinuousRead:
            ShowMessage(dialog, IDS_CONT_READ_FAILED, MB_OK, start.code);
            break;
        case StartFailure::None:
        case StartFailure::NothingTicked:
            break;
    }
}

}  // namespace

// Start runs at the rate the field shows. The status poll runs exactly while
// an acquisition does: a start stops any run before it, and its message
// boxes must not poll the stopped card; with no channel ticked the rate is
// not needed, and the start leaves a running acquisition alone, poll and
// all. A failed start is told while the plot still shows what it showed
// before (the last run's picture, kept), and undone after.
void OnStart(HWND dialog, PlotPaint& paint) {
    if (AnyChannelSelected(appState.channelMask) && !TakeRateFromField(dialog)) {
        ShowMessage(dialog, IDS_RATE_NOT_A_NUMBER, MB_OK);
        return;
    }
    KillTimer(dialog, ID_STATUS_TIMER);
    const RunStart start = StartAcquisition();
    if (start.endedRun) KeepFrame(paint);
    if (start.rateGranted)
        SendDlgItemMessageW(dialog, IDC_RATE_SPIN, UDM_SETPOS32, 0, RoundToInt32(start.grantedRate));
    if (start.failure == StartFailure::None) {
        // The last run's picture gives way to this run's with the next
        // paint, which the first half buffer asks for. Start means live:
        // Hold is unticked too, whatever held the picture (the user, or a
        // Single picture).
        HoldFrame(paint, appState.exchange, false);
        EndKeptFrame(paint);
        ShowWholePicture(paint);
    } else {
        ShowStartFailure(dialog, start);
        UndoFailedStart(start);
    }
    if (start.failure == StartFailure::None || appState.block.channelCount > 0)
        SetTimer(dialog, ID_STATUS_TIMER, kStatusPollMs, nullptr);
}

// The plot keeps the run's last picture, as a scope keeps its last trace.
void OnStop(HWND dialog, PlotPaint& paint) {
    KillTimer(dialog, ID_STATUS_TIMER);
    KeepFrame(paint);
    StopAcquisition();
    InvalidatePlot(false);  // the status line says Stopped
}

// The poll stops before a message box opens: its modal loop would go on
// dispatching the timer.
void OnStatusTimer(HWND dialog, PlotPaint& paint) {
    const RunCheck check = PollAcquisitionStatus();
    if (check.status == RunStatus::Running) {
        // A Single picture that is out ends the run as Stop does.
        if (HoldSinglePicture(paint)) OnStop(dialog, paint);
        return;
    }
    KillTimer(dialog, ID_STATUS_TIMER);
    KeepFrame(paint);
    InvalidatePlot(false);  // the status line says Stopped
    switch (check.status) {
        case RunStatus::FifoOverflow: ShowMessage(dialog, IDS_FIFO_FULL, MB_OK); break;
        case RunStatus::TransferFailed: ShowMessage(dialog, IDS_TRANSFER_FAILED, MB_OK, check.code); break;
        case RunStatus::CheckFailed: ShowMessage(dialog, IDS_STATUS_CHECK_FAILED, MB_OK, check.code); break;
        default: break;
    }
}
