// Painting of the plot control through the back buffer. Windows build only.
#pragma once

#include <cstdint>

#include "acquisition/frame_exchange.h"
#include "cursors/cursors.h"
#include "plot/measurement_table.h"
#include "plot/spectrum_pass.h"
#include "plot/trigger_status.h"
#include "plot/zoomed_frame.h"
#include "platform_handles.h"
#include "scaling/pixel_rect.h"
#include "traces/trace_drawing_win.h"

struct PlotLayout;

// How a paint reaches the pixels. Either way the back buffer is a bitmap
// compatible with the target, and margins, data area, axes and the fills
// are drawn into it through a device context. DibSection (the program's
// form) then copies the picture into a DIB section, has the drawing library
// draw the mean lines on its rows in place, and copies it to the target
// from there: about twice as fast under Wine. CompatibleBitmap draws the
// mean lines through the device context as well. The drawing calls are the
// same; the drawing library rasterises a line on rows its own way, so the
// mean lines' pixels may lie a pixel or two apart in the two forms.
enum class BackBuffer { DibSection, CompatibleBitmap };

// A top-down 32-bit DIB section as large as the back buffer, on whose rows
// the drawing library draws the mean lines in place.
struct LineRows {
    BitmapHandle bitmap = nullptr;  // owned
    std::uint8_t* bits = nullptr;   // the bitmap's pixels
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The trigger's marks where the user has just put them (ui/plot_input.h),
// drawn in place of the frame's: from each move of a dragged mark until the
// first paint after the button's release that takes a newer frame, whose
// picture then triggers there; a held or kept picture shows them until
// its hold ends.
struct MarksAsSet {
    bool shown = false;
    bool dragging = false;
    TriggerMark mark;
};

// What painting keeps from one paint to the next. Dialog thread only; the
// main dialog owns the program's record.
struct PlotPaint {
    // Made by the first paint at its size, and made anew only for a paint
    // of another size.
    BitmapHandle backBitmap = nullptr;
    std::int32_t backWidth = 0;
    std::int32_t backHeight = 0;
    // Made by the first paint that draws the lines on rows, and made anew
    // only for a paint of another size.
    LineRows lineRows;
    // Every physical channel's pen and brushes, by physical channel: made
    // once the drawing library has started (MakeDrawingObjects) and deleted
    // before it shuts down (DeleteDrawingObjects). Every frame, running,
    // held or kept, is drawn with the set of each list entry's channel.
    ChannelDrawingObjects drawing[kMaxChannels];
    // The paint's own copy of the published frame (frame_exchange.h).
    PlotFrame frame;
    // Two reasons keep paints drawing `frame` as it is instead of taking the
    // newest: the user's Hold, and the end of the run it comes from, whose
    // last picture stays until the next run starts.
    bool held = false;
    bool kept = false;
    // Whether the measurements table goes over the traces.
    bool measurementsShown = false;
    MarksAsSet marksAsSet;
    // The time axis's zoom and the span's picture that paints draw in
    // place of the frame while zoomed (plot/zoomed_frame.h).
    ZoomView zoom;
    // The cursors as the user sets them, and what they read off the frame
    // of the last paint in the columns it showed, for its table and the
    // measurements' tooltips.
    Cursors cursors;
    CursorPicture cursorPicture;
    // The trigger that the status line tells of, set by the dialog before
    // each paint; off by default, so that a paint without it shows no
    // status.
    TriggerView trigger;
    // What the plot shows, and the spectrum of the frame, made by the paint
    // that takes the frame (plot/spectrum_pass.h).
    SpectrumPass spectrum;
    // Where the last paint put the time picture and the spectrum, for what
    // reads values off them; empty before the first paint.
    ViewAreas areas = {};
};

// What the measurements table and tooltips show of the frame that the
// record last painted: the whole picture's measurements, or those between
// the cursors.
MeasuredScans MeasuredOf(const PlotPaint& paint, const PlotFrame& frame);

void MakeDrawingObjects(PlotPaint& paint);
void DeleteDrawingObjects(PlotPaint& paint);

// Ends the record's hold and its kept picture and lets go of its frame's
// scans, while the exchange's buffers still exist.
void ReleaseShownFrame(PlotPaint& paint);
// Deletes the record's bitmaps, frees the frame's points and ends its hold
// and its kept picture; the next paint with it starts afresh, with the same
// drawing objects. Harmless on a record that holds nothing.
void ReleasePlotPaint(PlotPaint& paint);

// The size of the area painted, from (0, 0): the plot control's client area.
struct ClientSize {
    std::int32_t width;
    std::int32_t height;
};

// What a paint covers: the client area, and the data area inside it, laid
// out for dpi (0: the target's own, LOGPIXELSY).
struct PlotGeometry {
    ClientSize client;
    PixelRect dataArea;
    std::int32_t dpi = 0;
};

// The program's paint of the plot control into target (any device context):
// the frame to paint from exchange, mapped again to the geometry's data area
// where it was made for another (plot/frame_refit.h), its spectrum when that
// is shown, the layout for the geometry's DPI (the one the data area was
// laid out with), the DIB section.
// The scans that Copy data copies and the spectrum transforms of `frame`:
// with the time cursors on, those from A to B; else what the time picture
// shows of it, zoomed or whole.
ShownSpan ScansOfInterest(const PlotPaint& paint, const PlotFrame& frame);

void PaintPlot(PlotPaint& paint, FrameExchange& exchange, PlotGeometry geometry, DeviceContext target);

// The picture that the record's last paint drew, its frame as it is, drawn
// again by the same paint into target: a memory context that holds a
// bitmap of the client's size and the control's font and colours, as the
// control's own context does. So a copy is what a paint draws, wherever
// the control lies and whatever covers it on the screen.
void RepaintShownFrame(PlotPaint& paint, PlotGeometry geometry, DeviceContext target);

// What the record's last paint showed of its frame: the span's picture
// while zoomed, the frame itself otherwise. What reads values off the plot
// reads this.
const PlotFrame& ShownFrame(const PlotPaint& paint);

// Where the time picture lies as the record's last paint drew it, for what
// reads levels off it or grabs its marks: its area within dataArea and its
// value axis mapped onto that area; dataArea and the frame's own axis when
// it is shown alone or nothing was painted yet. Not shown in Spectrum.
struct TimePicture {
    bool shown;
    PixelRect area;
    Axis yAxis;
};
TimePicture ShownTimePicture(const PlotPaint& paint, const PixelRect& dataArea);

// The frame that the record's next paint draws: the newest that exchange
// publishes, taken now, unless the record holds or keeps its frame.
const PlotFrame& FrameToPaint(PlotPaint& paint, FrameExchange& exchange);

// A paint of frame with the record's back buffer and drawing objects, at the
// geometry, layout and form given: the time picture, the record's spectrum,
// or both, the time picture above, as the record's view chooses. The
// time picture's points lie on the whole data area, as the processing maps
// them; above the spectrum they are drawn fitted to the upper area.
void PaintFrame(PlotPaint& paint, const PlotFrame& frame, PlotGeometry geometry, DeviceContext target,
                const PlotLayout& layout, BackBuffer form);

// Hold on a record: the newest frame that exchange publishes, taken now, is
// painted until the hold ends, whatever is published meanwhile and whether
// or not an acquisition runs. Holding again takes the newest frame again;
// ending the hold lets the next paint take the newest. While a run's last
// picture is kept, it is the newest there is: holding keeps it, and ending
// the hold leaves it kept.
void HoldFrame(PlotPaint& paint, FrameExchange& exchange, bool hold);

// A run has ended (stopped, or ended by the module): the frame that the
// record's last paint drew, or that its hold took, is painted from now on,
// through every repaint and whatever is published, until EndKeptFrame.
void KeepFrame(PlotPaint& paint);
// A new run has started: unless held, the next paint takes the newest
// frame again, as every paint after it.
void EndKeptFrame(PlotPaint& paint);
