// The search for a column's first sample beyond a band's edge in AVX2. The
// build compiles this file alone with AVX2 and defines OSVARO_AVX2_LANES for
// crossings_along_columns.cpp, which calls it only on a processor that has
// AVX2. It uses nothing of the standard library, whose shared inline code
// must not come out in AVX2.
#if defined(__AVX2__)
#include "lanes/avx2_lanes.h"
#include "measure/beyond_lanes.h"
#include "measure/crossings_along_columns.h"

std::int32_t FirstBeyondInAvx2Lanes(bool above, const std::int16_t* scans, int channels, const std::int16_t* edges,
                                    int j, std::int32_t from, std::int32_t to, std::int32_t bound) {
    return above ? FirstBeyondInLanesOf<Avx2, true>(scans, channels, edges, j, from, to, bound)
                 : FirstBeyondInLanesOf<Avx2, false>(scans, channels, edges, j, from, to, bound);
}
#endif
