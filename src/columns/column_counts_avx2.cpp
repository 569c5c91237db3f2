// The column pass's vector form for AVX2. The build compiles this file alone
// with AVX2 and defines OSVARO_AVX2_LANES; column_counts.cpp calls it only on
// a processor that has AVX2. It uses nothing of the standard library, whose
// shared inline code must not come out in AVX2.
#if defined(__AVX2__)
#include "lanes/avx2_lanes.h"
#include "columns/column_counts.h"
#include "columns/column_lanes.h"

std::int32_t CountColumnsInAvx2Lanes(const std::int16_t* scans, int channels, std::int32_t rows, int count,
                                    ColumnCounts* out) {
    return CountColumnsInLanesOf<Avx2>(channels, scans, rows, count, out);
}
#endif
