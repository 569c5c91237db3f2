// A channel trace over a sample source of its own on identity maps (the
// axes' maps before their first fit): X is
// the column index and Y the voltage, so the points show the column
// statistics themselves.
#pragma once

#include <utility>

#include "scaling/axis.h"
#include "traces/channel_trace.h"

template <class Source>
struct IdentityTrace {
    template <class... SourceArguments>
    explicit IdentityTrace(SourceArguments&&... arguments)
        : source(std::forward<SourceArguments>(arguments)...) {
        trace.xAxis = &xAxis;
        trace.yAxis = &yAxis;
        trace.reader = &source;
    }
    // The trace and axes point into this record.
    IdentityTrace(const IdentityTrace&) = delete;
    IdentityTrace& operator=(const IdentityTrace&) = delete;

    Axis xAxis{};
    Axis yAxis{};
    Source source;
    ChannelTrace trace;
};
