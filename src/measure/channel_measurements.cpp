/*
 * Takes totals, extremes and band crossings for each entry of interleaved scans, by two routes.
 * The direct route makes one pass for extremes and sums, sets each entry's band from its extremes,
 * then follows the crossings in a second pass. The column route gets the extremes at construction,
 * so its bands stand before the first column; Columns then adds the sums of consecutive columns,
 * and Finish adds the remaining scans or falls back to the direct route. The period is worked out
 * on request from the stored crossings.
 */
#include "measure/channel_measurements.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Extremes, sum and sum of squares of each entry, one sample at a time.
void MeasureTotals(const std::int16_t* scans, std::int32_t scanCount, int channelCount, ChannelMeasurements* out) {
    for (int j = 0; j < channelCount; ++j) {
        out[j] = ChannelMeasurements{};
        out[j].samples = scanCount;
        // Inverted limits, so that the first sample replaces both; this needs at least one scan,
        // which MeasureChannels makes sure of.
        out[j].minimum = INT16_MAX;
        out[j].maximum = INT16_MIN;
    }
    for (std::int32_t s = 0; s < scanCount; ++s) {
        const std::int16_t* samples = scans + static_cast<std::ptrdiff_t>(s) * channelCount;
        for (int j = 0; j < channelCount; ++j) {
            const std::int16_t v = samples[j];
            ChannelMeasurements& m = out[j];
            m.minimum = std::min(m.minimum, v);
            m.maximum = std::max(m.maximum, v);
            m.sum += v;
            // The product is an int of at most 2^30, from -32768, so it cannot overflow before it
            // is widened.
            m.sumOfSquares += static_cast<std::uint64_t>(v * v);
        }
    }
}

// The band around (maximum + minimum) / 2, in the entry's search; left
// without one when the samples cannot reach both of its sides.
bool Band(const ChannelMeasurements& m, EntryCrossings& search) {
    // Doubled values keep the half count of an odd sum. Extremes 100 and -3 give 97 and a doubled
    // hysteresis of 20, so the edges 58.5 and 38.5 become 59 and 38.
    const std::int32_t twiceMid = m.maximum + m.minimum;
    const std::int32_t twiceHysteresis = 2 * CrossingHysteresis(m.PeakToPeak());
    // Rounded outwards, so the band is never narrower than asked for.
    const std::int32_t upper = (twiceMid + twiceHysteresis + 1) >> 1;
    const std::int32_t lower = (twiceMid - twiceHysteresis) >> 1;
    // An entry that stays at 5 would get the edges 6 and 4, which no sample reaches, so it is not
    // searched.
    if (upper > m.maximum || lower < m.minimum) return false;
    search.banded = true;
    search.upper = static_cast<std::int16_t>(upper);
    search.lower = static_cast<std::int16_t>(lower);
    return true;
}

}  // namespace

double ChannelMeasurements::Rms() const {
    return samples > 0 ? std::sqrt(static_cast<double>(sumOfSquares) / samples) : 0.0;
}

double ChannelMeasurements::PeriodScans() const {
    double span = 0.0;
    std::int32_t periods = 0;
    // Both directions are pooled, weighted by their intervals: rising at 10, 110, 210 and falling
    // at 60, 160 give (200 + 100) / 3 = 100 scans.
    for (const Crossings* c : {&rising, &falling}) {
        if (c->count < 2) continue;
        span += c->last - c->first;
        periods += c->count - 1;
    }
    return periods > 0 ? span / periods : 0.0;
}

double ChannelMeasurements::RegularPeriodScans() const {
    return IntervalsAgree(rising, falling) ? PeriodScans() : 0.0;
}

bool IntervalsAgree(const Crossings& rising, const Crossings& falling) {
    std::int32_t intervals = 0;
    std::int32_t spanned = 0;
    std::int32_t shortest = INT32_MAX;
    std::int32_t longest = 0;
    for (const Crossings* c : {&rising, &falling}) {
        if (c->count < 2) continue;
        intervals += c->count - 1;
        spanned += c->last - c->first;
        shortest = std::min(shortest, c->shortest);
        longest = std::max(longest, c->longest);
    }
    if (intervals < 2) return false;
    const double mean = static_cast<double>(spanned) / intervals;
    // At a mean of 100 scans the longest and shortest interval may differ by up to 1 + 3 = 4
    // scans.
    return longest - shortest <= 1.0 + kIntervalSpread * mean;
}

std::int32_t CrossingHysteresis(std::int32_t peakToPeak) { return std::max(peakToPeak / 10, 1); }

void MeasureCrossings(const std::int16_t* scans, std::int32_t scanCount, int channelCount, ChannelMeasurements* out) {
    EntryCrossings search[kMaxChannels];
    bool any = false;
    // Band stands before || any, so that it runs for every entry even after an earlier one has
    // found a band.
    for (int j = 0; j < channelCount; ++j) any = Band(out[j], search[j]) || any;
    if (!any) return;
    FollowCrossings(scans, 0, scanCount, channelCount, search);
    for (int j = 0; j < channelCount; ++j) {
        out[j].rising = search[j].rising;
        out[j].falling = search[j].falling;
    }
}

void MeasureChannels(const std::int16_t* scans, std::int32_t scanCount, int channelCount,
                     ChannelMeasurements* out) {
    if (channelCount <= 0 || channelCount > kMaxChannels) return;
    if (scanCount <= 0) {
        for (int j = 0; j < channelCount; ++j) out[j] = ChannelMeasurements{};
        return;
    }
    MeasureTotals(scans, scanCount, channelCount, out);
    MeasureCrossings(scans, scanCount, channelCount, out);
}

MeasurementsAlongColumns::MeasurementsAlongColumns(const std::int16_t* scans, std::int32_t scanCount,
                                                   int channelCount, const RawRange* extremes)
    : scans(scans), scanCount(scanCount), channelCount(channelCount), crossings(scans, channelCount) {
    if (channelCount <= 0 || channelCount > kMaxChannels) return;
    for (int j = 0; j < channelCount; ++j) {
        measured[j].samples = scanCount;
        measured[j].minimum = extremes[j].lo;
        measured[j].maximum = extremes[j].hi;
        EntryCrossings band;
        if (!Band(measured[j], band)) continue;
        crossings.Band(j, band.upper, band.lower);
        anyBand = true;
    }
}

void MeasurementsAlongColumns::Columns(const CountedColumns& columns) {
    // Columns must continue exactly where the last ones ended. The count is tested before it
    // divides, and dividing avoids a product that could overflow: with 100 scans left, 4 columns
    // may have up to 25 rows. One refusal is final, as outOfTurn is not reset.
    if (columns.first != scans || columns.channels != channelCount || columns.from != counted || columns.count < 1 ||
        columns.rows > (scanCount - counted) / columns.count) {
        outOfTurn = true;
        return;
    }
    counted += columns.count * columns.rows;
    // Every element, which the compiler takes in vector lanes; those beyond
    // the channel count are left out after.
    std::int64_t sum[kMaxChannels] = {};
    std::int64_t sumOfSquares[kMaxChannels] = {};
    for (int c = 0; c < columns.count; ++c) {
        for (int k = 0; k < kMaxChannels; ++k) {
            sum[k] += columns.counts[c].sum[k];
            sumOfSquares[k] += columns.counts[c].sumSq[k];
        }
    }
    for (int j = 0; j < channelCount; ++j) {
        measured[j].sum += sum[j];
        measured[j].sumOfSquares += static_cast<std::uint64_t>(sumOfSquares[j]);
    }
    if (anyBand) crossings.Columns(columns.from, columns.rows, columns.count, columns.counts);
}

void MeasurementsAlongColumns::Finish(ChannelMeasurements* out) {
    if (outOfTurn || counted <= 0) {
        MeasureChannels(scans, scanCount, channelCount, out);
        return;
    }
    // The plan's columns may leave the last few scans out.
    const std::int32_t count = scanCount * channelCount;
    // Starts on a scan boundary, so i % channelCount is the entry. The tail goes into measured
    // itself, so Finish is meant to be called once.
    for (std::int32_t i = counted * channelCount; i < count; ++i) {
        const std::int16_t v = scans[i];
        measured[i % channelCount].sum += v;
        measured[i % channelCount].sumOfSquares += static_cast<std::uint64_t>(v * v);
    }
    if (anyBand) crossings.Scans(counted, scanCount);
    for (int j = 0; j < channelCount; ++j) {
        // Copied first, because measured holds no crossings and would overwrite those set below.
        out[j] = measured[j];
        out[j].rising = crossings.Rising(j);
        out[j].falling = crossings.Falling(j);
    }
}
