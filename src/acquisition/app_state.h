// The program-wide state record. The program has exactly one static
// instance, appState; the core's functions take the record they work on so
// that tests can make their own.
#pragma once

#include <cstdint>

#include "measure/channel_measurements.h"
#include "device/device_library.h"
#include "device/device_table.h"
#include "acquisition/frame_exchange.h"
#include "acquisition/sample_block.h"
#include "trigger/trigger_settings.h"
#include "platform_handles.h"
#include "scaling/axis.h"
#include "scaling/pixel_rect.h"
#include "scaling/value_scale.h"
#include "traces/channel_trace.h"

// The fields the program's design fixes come first, in their order; after
// them, those that later features added, by owner and thread.
struct AppState {
    std::uint32_t channelMask = 15;
    double requestedRate = 20000.0;
    double windowSeconds = 0.1;     // never written: the plan's constant half-buffer target
    wchar_t caption[66] = L"Osvaro";  // never written: every message box's title
    ModuleHandle instance = nullptr;
    ChannelTrace traces[kMaxChannels];
    WindowHandle plotWindow = nullptr;
    std::uint16_t card = 0;
    SampleBlock block;
    std::uint16_t rangeCode = 0;
    Axis xAxis = {};
    DrawingToken gdiplusToken = 0;
    FontHandle boldFont = nullptr;
    Axis yAxis = {};
    PixelRect plotRect = {};  // the dialog thread's; the processing's is in the exchange
    std::int32_t cardId = 0;
    DeviceTable devices;

    // The processing's, like the axes (frame_exchange.h): each list entry's
    // measurements of the latest half buffer, where its last picture
    // triggered, and what the trigger made of the latest half buffers.
    ChannelMeasurements measurements[kMaxChannels];
    TriggerMark triggerMark;
    TriggerOutcome triggerOutcome = TriggerOutcome::Off;
    // The dialog thread's: the channels of the running or the last acquisition.
    std::uint32_t acquiredChannels = 0;
    // Shared by both threads, each under its own lock: the gate and the
    // published frame (frame_exchange.h), and the trigger's settings, which
    // the dialog writes and the processing reads (trigger/trigger_settings.h).
    FrameExchange exchange;
    TriggerControl trigger;
    // The value axis's scale: chosen on the dialog thread, its bound read by
    // the processing through an atomic (scaling/value_scale.h).
    ScaleControl scale;

    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;
};

extern AppState appState;
