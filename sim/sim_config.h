// What the simulated library is told to be: its modules, the signal of each
// channel, forced rates and codes, and the consumer-side faults it provokes.
// Read from the text of OSVARO_SIM (the README describes it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/device_library.h"

// The library's operations, for injected results; kOperationNames holds the
// exported names in this order.
enum class SimOperation {
    DeviceScan,
    RegisterCard,
    ReleaseCard,
    ChannelConfig,
    TriggerConfig,
    DblBufferMode,
    GetActualRate,
    EventCallBack,
    ContReadMultiChannels,
    DblBufferTransfer,
    AsyncClear,
    AsyncCheck,
};
constexpr int kSimOperationCount = 12;
extern const char* const kOperationNames[kSimOperationCount];

enum class Shape { Sine, Square, Triangle, Saw, Dc };

// value(t) = offset + amplitude * shape(frequency * t)
//            + harmonicAmplitude * sin(2 pi harmonic * frequency * t) + noise,
// where shape runs through -1 to 1 once per period and the noise has the
// standard deviation `noise`. A dc channel ignores frequency, amplitude and
// the harmonic.
struct ChannelSignal {
    Shape shape;
    double frequency;  // Hz
    double amplitude;  // V
    double offset;     // V
    double noise;      // V
    int harmonic = 0;                // its order, 2 or more; 0: none
    double harmonicAmplitude = 0.0;  // V
};

struct SimConfig {
    std::vector<DeviceEntry> modules{{kModuleUsb1210, 0}};
    // Distinct, inside +-2 V with their noise, so that both ranges show them.
    ChannelSignal signals[4] = {
        {Shape::Sine, 50.0, 1.5, 0.0, 0.05},
        {Shape::Square, 20.0, 1.0, 0.2, 0.05},
        {Shape::Triangle, 10.0, 1.2, -0.3, 0.1},
        {Shape::Saw, 5.0, 0.8, 0.5, 0.02},
    };
    std::optional<double> fixedRate;  // granted as it is, instead of the clock's rate
    // Returned in place of the operation's own result, which is then not
    // carried out; a clear or release still stops the acquisition first, so
    // that no notification follows it.
    std::optional<I16> injected[kSimOperationCount];
    // How many calls the injected code answers; later calls work as usual,
    // as after a fault that went away. Absent: every call.
    std::optional<std::uint32_t> injectedCalls[kSimOperationCount];
    std::optional<std::uint32_t> stallAfter;  // halves after which transfers no longer take
    std::optional<std::uint32_t> stopAfter;   // halves after which the module stops by itself
    std::optional<std::uint32_t> stillAfter;  // halves after which every channel holds its offset
    std::uint32_t reportEvery = 0;            // transfers between reports while running; 0: none
    std::uint32_t callbackDelayMs = 0;
};

struct ConfigReading {
    SimConfig config;
    std::string error;  // empty when the text was read whole; else names the bad item
};

// A null or empty text gives the defaults.
ConfigReading ReadSimConfig(const char* text);
