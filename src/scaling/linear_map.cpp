#include "scaling/linear_map.h"

namespace {

// A NaN span counts as empty, like a zero one.
bool IsEmptySpan(float span) { return !(span < 0.0f || span > 0.0f); }

}  // namespace

void LinearMap::Fit(float srcLo, float srcHi, float dstLo, float dstHi) {
    const float srcSpan = srcHi - srcLo;
    if (IsEmptySpan(srcSpan)) return;
    const float dstSpan = dstHi - dstLo;
    if (IsEmptySpan(dstSpan)) return;
    factor = dstSpan / srcSpan;
    offset = dstLo - srcLo * factor;
}
