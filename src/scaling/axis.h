// An axis ties a range of data values to a range of pixels and keeps a
// linear map between the two up to date.
#pragma once

#include <cstdint>

#include "platform_handles.h"
#include "scaling/linear_map.h"
#include "scaling/pixel_rect.h"
#include "scaling/range.h"

// Where an axis's ticks and labels lie beside the data area, in pixels at
// the DPI they are drawn at. Lines run as GDI's LineTo draws them: from the
// first offset up to, not including, the second.
struct AxisMarks {
    // Value axis, as distances to the left of the data area.
    std::int32_t longTickFrom;
    std::int32_t longTickTo;
    std::int32_t shortTickFrom;
    std::int32_t shortTickTo;
    std::int32_t valueLabelRight;     // right end of a label's baseline
    std::int32_t valueLabelBaseline;  // rows below its tick

    // Time axis, as distances below the data area. A label's top lies at
    // timeTickTo, right under the end of its tick.
    std::int32_t timeTickFrom;
    std::int32_t timeTickTo;
};

struct Axis {
    Range value;
    Range pixel;
    // Held by value, so that a copy of the axis (the published frame) maps
    // as the axis did when it was copied, whatever the axis does after.
    LinearMap map;
    // Value axis: the bound that the autoscale gives the picture's signal,
    // whichever span the axis shows. What reads values off the plot takes
    // its units from it, and the trigger its band, so that a span the user
    // chose changes neither.
    float autoscaleBound = 0.0f;

    void UpdateMap();
    double Map(float v) const { return map.Forward(v); }
    // Map of each lane of a vector of floats, rounded to float as callers
    // store Map's result.
    template <typename Floats>
    Floats MapEach(Floats v) const {
        return map.ForwardEach(v);
    }

    // Time axis: follows the data area and the column count.
    bool Update(const PixelRect& plotRect, std::int32_t columns);

    // Value axis: symmetric about 0 V at the 1-2-5 value at or above the
    // largest absolute voltage of the given raw ranges (floor 0.001 V).
    bool Autoscale(const PixelRect& plotRect, int channelCount, const RawRange* rawRange,
                   const float* voltsPerCount);
    // The same, showing +-chosenBound instead where the user chose a span
    // (scaling/value_scale.h: ShownBound); 0 is Auto.
    bool Scale(const PixelRect& plotRect, int channelCount, const RawRange* rawRange, const float* voltsPerCount,
               float chosenBound);

    // Ticks and labels into dc (Windows build only, plot/axis_drawing_win.cpp):
    // the value axis is drawn on yAxis, the time axis on xAxis.
    void DrawValueAxis(DeviceContext dc, const PixelRect& plotRect, const AxisMarks& marks) const;
    // clientWidth: the control's, which no label reaches.
    void DrawTimeAxis(DeviceContext dc, const PixelRect& plotRect, const AxisMarks& marks,
                      std::int32_t scansPerHalf, double actualRate, std::int32_t clientWidth) const;
};
