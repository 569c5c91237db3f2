// The modules that a device scan reported: the scan writes up to
// kDeviceTableRows entries and reports how many modules it found.
#pragma once

#include <cstdint>

#include "device/device_library.h"

struct DeviceTable {
    std::uint16_t count = 0;
    DeviceEntry entries[kDeviceTableRows] = {};
};
