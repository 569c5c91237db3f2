// Starting and stopping an acquisition, and the device library's
// notification. Windows build only; everything here runs on the dialog's
// thread except OnHalfBuffer.
#pragma once

#include "device/device_library.h"
#include "platform_handles.h"

// Configures the module, plans, prepares the traces and starts the
// continuous read; returns whether the acquisition runs. A start while one
// runs first stops it, as Stop does, unless no channel is ticked: then the
// running one goes on. The dialog keeps the plot's last picture over every
// end of a run, and only a start that runs lets the next paint replace it.
bool StartAcquisition(WindowHandle dialog);

// Stops the device and frees what Start made. Harmless when idle.
void StopAcquisition();

// What the status poll found. Unless the run goes on, the run has ended as
// with Stop: the gate is closed, the device cleared and what Start made
// freed; the caller keeps the plot's last picture, stops polling and shows
// what ended it.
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
