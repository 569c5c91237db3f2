// The measurements as a table over the data area's top-left corner: a row
// of column heads, then one row per channel of the picture in the channel
// list's order and the channel's colour. Laid out here for the font it is
// drawn in, which the caller measures; drawn by DrawMeasurementTable.
#pragma once

#include <cstdint>
#include <functional>

#include "acquisition/frame_exchange.h"
#include "plot/plot_layout.h"
#include "readout/readout_text.h"
#include "platform_handles.h"
#include "scaling/pixel_rect.h"
#include "spectrum/spectrum_figures.h"

// The channel, minimum, maximum, peak-to-peak, mean, RMS, frequency,
// period, and "clipped" for a channel that reached its range's limit.
constexpr int kTableColumns = 9;
constexpr int kTableRows = 1 + kMaxChannels;

// The heads' colour, a light grey that reads on black beside the channels'.
constexpr std::uint32_t kTableHeadColour = 0x00C0C0C0;

// The font the table is drawn in: the height of a line and the advance
// width of a terminated text, both in pixels.
struct TableFont {
    std::int32_t lineHeight;
    std::function<std::int32_t(const wchar_t*)> widthOf;
};

struct TableCell {
    ReadoutLine text;  // empty: nothing drawn
    // The text's left end, or its right end where the column's numbers line
    // up on the right.
    std::int32_t x;
    bool alignRight;
};

struct TableRow {
    std::uint32_t colour;  // 0x00BBGGRR
    std::int32_t top;      // of the text
    TableCell cells[kTableColumns];
};

struct MeasurementTable {
    // The backing behind the text, inside the data area; empty (and
    // rowCount 0) when the frame holds no measurements.
    PixelRect box;
    int rowCount;  // the heads and the channels measured
    TableRow rows[kTableRows];
};

// What the table shows: each list entry's measurements, and the head of the
// channels' column, empty for the whole picture's.
struct MeasuredScans {
    const ChannelMeasurements* measurements;  // the frame's list entries'
    const wchar_t* heading;
};

// The table of the frame's measurements at the top-left of plotRect, inset
// past the trigger's marks so that they stay in sight. Its columns are as
// wide as their widest text, and as the widest that the frame's value axis
// and range can give, so that the table keeps its size from picture to
// picture; the box is cut at the data area's right and bottom edges.
MeasurementTable LayOutMeasurementTable(const PlotFrame& frame, const PixelRect& plotRect, const PlotLayout& layout,
                                        const TableFont& font);
// The same of other measurements of the frame's scans, under their heading.
MeasurementTable LayOutMeasurementTable(const PlotFrame& frame, const MeasuredScans& measured,
                                        const PixelRect& plotRect, const PlotLayout& layout, const TableFont& font);

// The head of measurements of the whole picture while a part is shown.
constexpr const wchar_t kWholePictureHead[] = L"Whole";

// The spectrum's figures as a table of the same kind at the top-left of
// the spectrum's area: a row of heads (Peak, THD, SNR, SINAD, ENOB), then
// one row a channel of the list, "—" where it has no peak. Columns as wide
// as the widest each can read, so that the table keeps its size.
MeasurementTable LayOutFigureTable(const SpectrumFigures* figures, const std::uint16_t* channels, int channelCount,
                                   const PixelRect& plotRect, const PlotLayout& layout, const TableFont& font);

// Windows build only: the font selected into dc, measured there; dc must
// outlive the record.
TableFont TableFontOf(DeviceContext dc);

// Windows build only: the table of the frame over what dc holds, its backing
// opaque black and its text in font; nothing when the frame holds no
// measurements. Makes no drawing object. Returns the box drawn, empty for
// none.
PixelRect DrawMeasurementTable(DeviceContext dc, FontHandle font, const PlotFrame& frame, const MeasuredScans& measured,
                               const PixelRect& plotRect, const PlotLayout& layout);

// Windows build only: a table's rows over what dc holds, its backing box
// opaque black and the text in the font selected into dc, clipped to the
// box. Makes no drawing object.
void DrawTableRows(DeviceContext dc, const PixelRect& box, const TableRow* rows, int rowCount);

// Windows build only: the spectrum's figures' table over what dc holds, as
// DrawMeasurementTable draws the measurements'; returns the box drawn.
PixelRect DrawFigureTable(DeviceContext dc, FontHandle font, const SpectrumFigures* figures,
                          const std::uint16_t* channels, int channelCount, const PixelRect& plotRect,
                          const PlotLayout& layout);
