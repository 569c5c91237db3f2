// Starting and stopping an acquisition, and the device library's
// notification. Windows build only; everything here runs on the dialog's
// thread except OnHalfBuffer. The device layer only reports what happened:
// the dialog tells the user, sets the rate field and keeps or ends the
// plot's picture.
#pragma once

#include "device/device_library.h"

// The step at which a start stopped, in the order a start takes them.
// ChannelConfig to RateQuery, Callback and ContinuousRead come with the
// library's code; RateNotUsable with the rate the module granted.
enum class StartFailure {
    None,  // the acquisition runs
    // No channel ticked: a running acquisition goes on, an idle one stays
    // idle, and nobody is told.
    NothingTicked,
    ChannelConfig,
    TriggerConfig,
    DoubleBuffer,
    RateQuery,
    RateNotUsable,
    NoMemory,
    Callback,
    ContinuousRead,
};

// What a start did.
struct RunStart {
    StartFailure failure = StartFailure::None;
    int code = 0;             // the library's code of the operation that failed
    double grantedRate = 0;   // the module's answer to the rate query, once it came
    bool rateGranted = false; // the answer is a rate to run at, which the field shows
    bool endedRun = false;    // a running acquisition was stopped first, as Stop does
};

// Configures the module, plans, prepares the traces and starts the
// continuous read. A start while one runs first stops it, unless no channel
// is ticked: then the running one goes on. A start that fails after
// allocating leaves what it allocated, so that the user is told while the
// plot still shows what it showed before; UndoFailedStart then frees it.
RunStart StartAcquisition();
void UndoFailedStart(const RunStart& start);

// Stops the device and frees what Start made. Harmless when idle. The
// picture the plot shows needs nothing of the run: keeping it is the
// caller's.
void StopAcquisition();

// What the status poll found. Unless the run goes on, the run has ended as
// with Stop: the gate is closed, the device cleared and what Start made
// freed; the caller stops polling, keeps the picture and shows what ended
// it.
enum class RunStatus { Running, Ended, FifoOverflow, TransferFailed, CheckFailed };
struct RunCheck {
    RunStatus status;
    int code;  // the library's code of a failed transfer or status check
};

// The dialog's status poll while an acquisition runs.
RunCheck PollAcquisitionStatus();

// Registered with the device library; runs on the library's thread. The
// body is HandleHalfBuffer (half_buffer.h), then the repaint request. An
// exception must never unwind into the library's C code: none leaves it.
void DASK_CALL OnHalfBuffer() noexcept;

// The one repaint request: the whole plot control, or its data area only.
void InvalidatePlot(bool whole);
