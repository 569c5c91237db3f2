// What the simulated library has been asked and has done, for the report
// file (OSVARO_SIM_REPORT). Every field is atomic so that the report can be
// written from any thread, even while the process is being torn down with
// the acquisition thread gone.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "device/device_library.h"

struct SimTally {
    std::atomic<std::uint64_t> scans{0};  // UD_Device_Scan calls
    std::atomic<std::int32_t> registered{-1};  // card ID of the last registration
    std::atomic<bool> released{false};
    std::atomic<std::uint64_t> starts{0};
    std::atomic<std::uint64_t> clears{0};
    std::atomic<std::uint64_t> halves{0};
    std::atomic<std::uint64_t> callbacks{0};
    std::atomic<std::uint64_t> transfers{0};
    std::atomic<std::uint64_t> callbacksAfterClear{0};
    std::atomic<std::uint64_t> overflows{0};
    std::atomic<double> requestedRate{0.0};
    std::atomic<double> grantedRate{0.0};
    // The last start's channel list.
    std::atomic<int> channelCount{0};
    std::atomic<U16> channels[4] = {};
    std::atomic<U16> ranges[4] = {};
    std::atomic<std::uint32_t> readCount{0};
};

// Plain key=value lines, each ending in a line feed; a configuration error
// adds a config_error line.
std::string ReportText(const SimTally& tally, const std::string& configError);
