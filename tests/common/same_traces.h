// Traces compared to the bit, for tests where a picture made one way must be
// exactly the picture made another: a float that differs in its last bit is
// a different point on screen after rounding, so no tolerance is allowed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "traces/channel_trace.h"

template <typename Entry>
bool SameBits(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Entry)) == 0;
}

// The four point arrays of one channel's traces, each the same to the bit.
inline void ExpectSameTracePoints(const ChannelTrace& expected, const ChannelTrace& actual) {
    EXPECT_TRUE(SameBits(expected.meanPoints, actual.meanPoints));
    EXPECT_TRUE(SameBits(expected.envelopePoints, actual.envelopePoints));
    EXPECT_TRUE(SameBits(expected.bandPoints, actual.bandPoints));
    EXPECT_TRUE(SameBits(expected.columnVolts, actual.columnVolts));
}
