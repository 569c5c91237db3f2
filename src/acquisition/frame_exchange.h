// How the device library's thread and the dialog's thread share the state.
//
// Ownership:
//   - The dialog thread owns the settings, the plan, the sample buffer and
//     the readers; Start and Stop change them only while the gate is
//     closed. It also owns the status poll's timer and the paint's record
//     (plot/paint_plot_win.h) with every channel's drawing objects and the
//     trigger's marks as the user sets them, which no frame carries.
//   - While the gate is open, the thread that delivers half buffers owns
//     block.data and block.dataSlot (the buffer the block writes and its
//     slot in the store, see below), block.firstRow, block.incomingRow,
//     block.previousHeld, block.previousAt, block.shownExtremes and
//     block.previousExtremesKnown (where the picture's scans and the next
//     transfer lie, this run's previous half buffer, and their extremes),
//     block.rawRange, both axes, the traces' point arrays and column
//     values, the measurements, the trigger's mark and its outcome.
//     Its notification (HandleHalfBuffer in acquisition/half_buffer.cpp)
//     holds the gate (GateHold: processingLock) through the transfer, the
//     processing and the publishing of a half buffer, so closing the gate
//     (which takes that lock) waits for a half buffer in progress and
//     makes every later notification return at once without touching
//     anything. Stop closes the gate before it asks the library to stop,
//     and holds no lock while it asks, so a notification that is waiting
//     for the gate can always finish and the library's stop can never wait
//     on us.
//   - Painting never reads what the processing owns. At the end of each half
//     buffer the processing copies the axes and measurements into
//     `published` under frameLock, and swaps its point arrays and column
//     values with the published frame's: from then on those are the
//     frame's, and the ones it takes back are its own, which the next
//     picture writes over entirely. A paint copies
//     `published` into the frame of its record under the same lock and
//     draws from that copy. Neither side holds frameLock for longer than
//     that copy, so a slow paint never blocks the device thread, and a
//     paint always sees the points of one half buffer together with the
//     axes they were mapped with.
//   - The frame also carries the plan that painting needs and the trigger's
//     mark, so that a held picture can be painted after its acquisition has
//     stopped, and the trigger's outcome for the status line. A half buffer
//     that gives no picture because Normal or Single waits for a crossing
//     publishes that outcome alone, under frameLock, once on the change.
//   - The plot control's size is the dialog thread's (appState.plotRect is
//     the data area in it). Whenever the size changes, the dialog writes the
//     new data area into `plotArea` under frameLock, and the processing
//     reads it there, under the same lock, when it maps each picture's axes,
//     as does the notification's request for a repaint of the data area.
//     That is all the device thread needs of the size: the column count is
//     the plan's, and every array keeps its size, so a new size allocates
//     nothing there. A paint of a frame mapped to another data area maps it
//     again to its own, from the frame's scans (plot/frame_refit.h).
//   - The frame's shown scans (what "Copy data" copies) are never copied:
//     under frameLock the processing hands the buffer that the picture was
//     made from, as it is, to the published frame in place of the last one,
//     and block.data goes on in a free buffer of the store
//     (acquisition/sample_buffers.h). A paint's copy of the frame then
//     shares the buffer (a pointer and a use count), and every frame that
//     refers to it only reads it. The device thread never allocates for
//     them and never waits for a paint: the dialog thread keeps free
//     buffers in the store, and a picture that finds none is published
//     without its scans while the block keeps its buffer.
// Lock order: processingLock before frameLock; processingLock before the
// trigger settings' lock (trigger/trigger_settings.h); frameLock before
// the sample buffers' lock.
#pragma once

#include <cstdint>
#include <mutex>

#include "measure/channel_measurements.h"
#include "acquisition/sample_block.h"
#include "acquisition/sample_buffers.h"
#include "scaling/axis.h"
#include "scaling/pixel_rect.h"
#include "traces/channel_trace.h"

// What a paint needs of the plan; a copy of the block's fields.
struct PlotPlan {
    std::uint16_t channelCount = 0;
    std::uint16_t channels[kMaxChannels] = {};  // physical channel of each list entry
    std::int32_t columns = 0;
    std::int32_t decimation = 0;
    std::int32_t scansPerHalf = 0;
    double actualRate = 0.0;
    float voltsPerCount[kMaxChannels] = {};
};

// Where a triggered picture triggered: its column and its level, the one the
// run's range gave (trigger/trigger_level.h); not shown on other pictures.
struct TriggerMark {
    bool shown = false;
    std::uint16_t channel = 0;  // physical channel of the source
    std::int32_t column = 0;
    float levelVolts = 0.0f;
};

// What the trigger made of the newest half buffers, for the status line.
enum class TriggerOutcome : std::uint8_t {
    Off,          // no picture yet, the trigger off, or its source not acquired
    Triggered,    // the picture triggered
    Untriggered,  // shown untriggered: Auto found no crossing, or it was forced
    Waiting,      // Normal or Single found no crossing since the picture shown
};

// What a paint, and what reads values off the plot, read of the
// processing's results. The axes carry their maps; the traces carry point
// arrays, column values and columns only.
struct PlotFrame {
    PlotPlan plan;
    TriggerMark mark;
    TriggerOutcome triggerOutcome = TriggerOutcome::Off;
    Axis xAxis = {};
    Axis yAxis = {};
    ChannelTrace traces[kMaxChannels];
    ChannelMeasurements measurements[kMaxChannels];
    // The picture's scans, every list entry's counts; empty before a run's
    // first half buffer, and whenever the processing found no free buffer
    // to go on in.
    ShownScans scans;

    PlotFrame() = default;
    PlotFrame(const PlotFrame&) = delete;
    PlotFrame& operator=(const PlotFrame&) = delete;
};

struct FrameExchange {
    std::mutex processingLock;
    bool open = false;  // guarded by processingLock
    // The code of the half buffer whose transfer failed and closed the gate,
    // 0 for none; guarded by processingLock.
    std::int16_t failedTransfer = 0;
    // Declared before the frame, which lets go of its scans first.
    SampleBufferStore buffers;
    std::mutex frameLock;
    PlotFrame published;  // guarded by frameLock
    PixelRect plotArea = {};  // guarded by frameLock: the data area to map to
};

struct AppState;

// Dialog thread: the data area of the plot control as it is now, for every
// picture from the next on.
void SetPlotArea(FrameExchange& exchange, const PixelRect& area);
// The processing: the data area that the picture it makes now maps to.
PixelRect ReadPlotArea(FrameExchange& exchange);

// Dialog thread, at Start, once everything the processing reads is ready.
void OpenGate(FrameExchange& exchange);
// Dialog thread, at Stop, before the library is asked to stop. On return no
// half buffer is being processed and none will be until the gate reopens.
void CloseGate(FrameExchange& exchange);

// Dialog thread, from the status poll: the code of a failed transfer since
// the gate opened, or 0; taken once.
std::int16_t TakeFailedTransfer(FrameExchange& exchange);

// Copies the axes, the traces' points and column values and the
// measurements of state into the published frame, without scans.
// Called by PrepareAcquisition and ReleaseAcquisition (with the gate closed)
// so that a paint never sees another run's points.
void PublishFrame(AppState& state);
// The same with the block's shown scans, whose buffer it hands over, and
// with the traces' arrays swapped for the published frame's instead of
// copied: called by the processing after each half buffer that gives a
// picture.
void PublishFrameWithScans(AppState& state);
// Device thread, after a half buffer that gives no picture: the trigger's
// outcome alone, the picture left as it was.
void PublishTriggerOutcome(AppState& state);
// Dialog thread: a consistent copy of the published frame for one paint,
// sharing its scans; then tops up the store's free buffers.
void TakeFrame(FrameExchange& exchange, PlotFrame& into);

// Device thread, for one notification (half_buffer.h): holds the gate, and
// tells whether it is open. While one is held, closing the gate waits.
struct GateHold {
    explicit GateHold(FrameExchange& exchange)
        : exchange(exchange), hold(exchange.processingLock), open(exchange.open) {}
    // A half buffer that could not be transferred is no data: the gate
    // closes on the rest of the run and keeps the code for the poll.
    void CloseOnFailedTransfer(std::int16_t code) {
        exchange.open = false;
        exchange.failedTransfer = code;
    }
    FrameExchange& exchange;
    const std::lock_guard<std::mutex> hold;
    const bool open;
};
