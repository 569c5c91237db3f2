// The trigger's status line at the data area's top-right: the source, the
// edge as an arrow and the level, then what the trigger is doing
// ("CH0 ↑ 1.20 V  Trig'd"). Shown only while the trigger is on, so that
// every picture without it, live, held or kept, stays as it was.
// Its text and layout are plain functions; DrawTriggerStatus draws it.
#pragma once

#include <cstdint>

#include "acquisition/frame_exchange.h"
#include "plot/measurement_table.h"
#include "plot/plot_layout.h"
#include "readout/readout_text.h"
#include "platform_handles.h"
#include "scaling/pixel_rect.h"
#include "trigger/trigger_settings.h"
#include "zoom/time_zoom.h"

// The status text's colour, the measurements heads' grey.
constexpr std::uint32_t kStatusColour = kTableHeadColour;

// The trigger as the dialog sees it when it paints: the settings now, not
// those of the picture, so that the line follows every change at once.
struct TriggerView {
    TriggerSettings settings;
    // The source is among the channels that the run acquires (before the
    // first run: that Start would acquire); a source that is not never fires.
    bool sourceAcquired = true;
    float levelVolts = 0.0f;      // as ShownLevelVolts gives it
    float fullScaleVolts = 10.0f;  // the range's; the unit before any axis
};

// Whether physical channel `source` is among `channels` (bit n: channel n).
bool TriggerSourceAcquired(int source, std::uint32_t channels);

// The level that the status shows: the level that a run on the range
// triggers at, the user's volts clamped to its full scale.
float ShownLevelVolts(const TriggerSettings& settings, float voltsPerCount);

// The one word after the level.
enum class StatusWord { None, Triggered, Auto, Waiting, Held, Stopped };
// With the trigger on, kept pictures say Stopped and held ones Held; a live
// one says what the processing made of the latest half buffers.
StatusWord StatusWordFor(const TriggerView& view, TriggerOutcome outcome, bool held, bool kept);
const wchar_t* StatusWordText(StatusWord word);

// The whole line; empty when no status is shown. The level is in the unit
// of the frame's value axis, or of the range's full scale before it has one.
ReadoutLine TriggerStatusText(const TriggerView& view, const PlotFrame& frame, bool held, bool kept);

// While the time axis is zoomed, the line tells the zoom and the span shown,
// in times from the picture's left edge: "\u00D716  2.05\u20134.10 ms", after
// the trigger's text where there is one. The times take the unit of the
// span's end and three significant digits of its length.
ReadoutLine ZoomStatusText(std::int32_t factor, const ShownSpan& span, double actualRate);
// The trigger's text, then the zoom's, two spaces apart.
ReadoutLine JoinedStatus(const ReadoutLine& trigger, const ReadoutLine& zoom);

struct TriggerStatusLine {
    PixelRect box;  // the black backing; empty when nothing is shown
    std::int32_t textLeft;
    std::int32_t textTop;
};

// The line at plotRect's top-right, below the trigger's tick at any column
// and clear of the level mark at the left edge; below the measurements
// table when it would overlap tableBox (empty when the table is not
// shown). The box is cut at the data area's edges.
TriggerStatusLine LayOutTriggerStatus(const wchar_t* text, const PixelRect& plotRect, const PixelRect& tableBox,
                                      const PlotLayout& layout, const TableFont& font);

// Windows build only: the line over what dc holds, its backing opaque black
// and its text in font. Makes no drawing object.
void DrawTriggerStatus(DeviceContext dc, FontHandle font, const ReadoutLine& text, const PixelRect& plotRect,
                       const PixelRect& tableBox, const PlotLayout& layout);
