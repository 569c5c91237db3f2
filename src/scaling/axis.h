// An axis ties a range of data values to a range of pixels and keeps a
// linear map between the two up to date.
#pragma once

#include "platform_handles.h"
#include "scaling/linear_map.h"
#include "scaling/pixel_rect.h"
#include "scaling/range.h"

struct PlotLayout;

struct Axis {
    Range value;
    Range pixel;
    // Held by value, so that a copy of the axis (the published frame) maps
    // as the axis did when it was copied, whatever the axis does after.
    LinearMap map;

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

    // Ticks and labels into dc (Windows build only, plot/axis_drawing_win.cpp):
    // the value axis is drawn on yAxis, the time axis on xAxis.
    void DrawValueAxis(DeviceContext dc, const PixelRect& plotRect, const PlotLayout& layout) const;
    void DrawTimeAxis(DeviceContext dc, const PixelRect& plotRect, const PlotLayout& layout,
                      std::int32_t scansPerHalf, double actualRate) const;
};
