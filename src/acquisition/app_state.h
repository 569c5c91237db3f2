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
#include "traces/channel_trace.h"

struct AppState {
    std::uint32_t channelMask = 15;
    double requestedRate = 20000.0;
    double windowSeconds = 0.1;
    wchar_t caption[66] = L"Osvaro";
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
    PixelRect plotRect = {};
    std::int32_t cardId = 0;
    DeviceTable devices;
    // Each list entry's measurements of the latest half buffer.
    ChannelMeasurements measurements[kMaxChannels];

    // Separation of the device library's thread from the dialog's thread.
    FrameExchange exchange;

    // The trigger: settings that the dialog writes and the processing reads,
    // and where the processing's last picture triggered (processing-owned
    // like the axes).
    TriggerControl trigger;
    TriggerMark triggerMark;
    // Dialog thread: the channels of the running or the last acquisition.
    std::uint32_t acquiredChannels = 0;

    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;
};

extern AppState appState;
