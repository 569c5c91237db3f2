// Starting and stopping an acquisition, and the device library's
// notification. Windows build only; everything here runs on the dialog's
// thread except OnHalfBuffer.
#pragma once

#include "acquisition/device_library.h"
#include "platform_handles.h"

// Configures the module, plans, prepares the traces and starts the
// continuous read. A start while one runs first stops it, as Stop does.
bool StartAcquisition(WindowHandle dialog);

// Stops the device and frees what Start made; harmless when idle.
void StopAcquisition();

// Timer 1: polls the device's status while an acquisition runs.
void PollAcquisitionStatus(WindowHandle dialog);

// Registered with the device library; runs on the library's thread.
void DASK_CALL OnHalfBuffer();

// The one repaint request: the whole plot control, or its data area only.
void InvalidatePlot(bool whole);
