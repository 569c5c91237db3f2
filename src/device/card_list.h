// The USB-1210 modules that a device scan found, as the card choice lists
// them. Platform-free, so that the rules are checked without a window.
#pragma once

#include <cstdint>

#include "device/device_library.h"

struct DeviceTable;

struct CardList {
    int count = 0;
    std::uint16_t cardIds[kDeviceTableRows] = {};
};

// Every row the scan filled is considered, up to the table's rows (the
// library reports every module it found, and may find more than it can
// write). Each card ID is listed once, where it first appears in the scan.
CardList Usb1210Cards(const DeviceTable& devices);
