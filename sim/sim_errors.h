// The simulated library's own failure codes. The real library has codes of
// its own; these only need to be negative, distinct and documented (README).
#pragma once

#include "device/device_library.h"

constexpr I16 kSimBadConfiguration = -1;  // OSVARO_SIM could not be read; the scan fails
constexpr I16 kSimNoSuchModule = -2;      // no module of that type and card ID
constexpr I16 kSimBusy = -3;              // a card is registered, or an acquisition is active
constexpr I16 kSimUnknownCard = -4;       // not the handle of the registered card
constexpr I16 kSimNullPointer = -5;
constexpr I16 kSimBadChannel = -6;   // channel count 0 or above 4, or a channel outside 0 to 3
constexpr I16 kSimBadRange = -7;     // a range code other than 1 and 23
constexpr I16 kSimBadReadCount = -8; // not two whole halves of whole scans, or too large
constexpr I16 kSimBadRate = -9;      // not a positive finite rate
constexpr I16 kSimOutOfOrder = -10;  // double-buffer mode off, or no full half to transfer
constexpr I16 kSimBadArgument = -11; // an unknown mode, event or synchronisation code
constexpr I16 kSimNoMemory = -12;    // the double buffer or the acquisition thread could not be had
