// The plot's mouse and key rules, apart from the messages: which mark a
// press grabs, where a dragged mark puts the level or the crossing, and the
// steps of the level's keys. Plain functions, so that they are checked
// without a window.
#pragma once

#include <cstdint>

#include "scaling/axis.h"
#include "scaling/pixel_rect.h"
#include "zoom/time_zoom.h"

enum class MarkGrab { None, Level, Position };

// Where the trigger's marks lie: the level mark at the data area's left
// edge, the position tick at its top, each `length` pixels long and `width`
// wide.
struct MarkSpots {
    PixelRect dataArea;
    std::int32_t levelRow;
    std::int32_t positionX;
    std::int32_t length;
    std::int32_t width;
};

// A press within a few pixels of a mark grabs it: a mark two pixels wide is
// too thin to hit otherwise. The level mark wins where the two meet.
MarkGrab MarkAt(const MarkSpots& spots, std::int32_t x, std::int32_t y);

// The level that a row stands for on the value axis shown; a row beyond the
// data area stands for its edge.
double LevelAtRow(const Axis& yAxis, const PixelRect& dataArea, std::int32_t row);

// The position that puts the crossing at pixel x of the time axis, for a
// picture of `columns` columns, 0 to 100 %.
std::int32_t PositionAtX(const Axis& xAxis, const PixelRect& dataArea, std::int32_t x, std::int32_t columns);

enum class LevelKey { Up, Down, PageUp, PageDown };

// The value axis's step: the span between two of its labels, half its bound.
double ValueAxisStep(float axisBound);

// Up and Down move the level by a tenth of the value axis's step, Page Up
// and Page Down by a whole step, to the next multiple of that amount, so
// that a level set by the mouse comes onto round values; from and within
// the range's full scale. A level on no axis yet stays.
double NudgedLevel(double levelVolts, float axisBound, LevelKey key, float voltsPerCount);

// The zoom's keys: + and - (in and out), the left and right arrows (pan),
// Home (the whole picture).
enum class ZoomKey { In, Out, Earlier, Later, Whole };

// An arrow moves the span by this part of it, at least a scan.
constexpr std::int32_t kPanStepsPerSpan = 10;

// The zoom after a key; + and - zoom about scan `about`.
TimeZoom ZoomAfterKey(const TimeZoom& zoom, const ZoomPicture& picture, ZoomKey key, double about);

// The zoom after the wheel turned by `delta` (WHEEL_DELTA, 120, a notch;
// away from the user is positive, and zooms in) with the pointer at scan
// `about`: a step a notch, and one for a turn of less than a notch.
TimeZoom ZoomAfterWheel(const TimeZoom& zoom, const ZoomPicture& picture, std::int32_t delta, double about);

// A drag with the left button that began at pixel fromX with the zoom
// `from`, on the span's columns shown then: the picture follows the
// pointer, now at pixel x, and stops at its edges.
TimeZoom ZoomAfterDrag(const TimeZoom& from, const ZoomPicture& picture, const SpanColumns& columns,
                       const PixelRect& dataArea, std::int32_t fromX, std::int32_t x);
