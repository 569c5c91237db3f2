// A channel trace over a sample source of its own on identity maps: X is
// the column index and Y the voltage, so the points show the column
// statistics themselves.
#pragma once

#include <utility>

#include "scaling/axis.h"
#include "scaling/linear_map.h"
#include "traces/channel_trace.h"

template <class Source>
struct IdentityTrace {
    template <class... SourceArguments>
    explicit IdentityTrace(SourceArguments&&... arguments)
        : source(std::forward<SourceArguments>(arguments)...) {
        xAxis.map = &xMap;
        yAxis.map = &yMap;
        trace.xAxis = &xAxis;
        trace.yAxis = &yAxis;
        trace.reader = &source;
    }
    // The trace and axes point into this record.
    IdentityTrace(const IdentityTrace&) = delete;
    IdentityTrace& operator=(const IdentityTrace&) = delete;

    LinearMap xMap{1.0f, 0.0f};
    LinearMap yMap{1.0f, 0.0f};
    Axis xAxis{};
    Axis yAxis{};
    Source source;
    ChannelTrace trace;
};
