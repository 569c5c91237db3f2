// Measurements of each list entry over every sample of a window of scans:
// extremes, mean, RMS and the period from crossings of the mid level. All
// in converter counts and scans, exact; the dialog converts to volts and
// seconds when it shows them.
#pragma once

#include <cstdint>

#include "columns/column_counts.h"
#include "measure/crossing_search.h"
#include "measure/crossings_along_columns.h"
#include "scaling/range.h"

struct ChannelMeasurements {
    std::int32_t samples = 0;  // 0: nothing measured
    std::int16_t minimum = 0;
    std::int16_t maximum = 0;
    std::int64_t sum = 0;
    std::uint64_t sumOfSquares = 0;
    Crossings rising;
    Crossings falling;

    // A sample at the most negative or most positive count: the input may
    // have been beyond the range, and the extremes are the range's limits.
    bool Clipped() const { return samples > 0 && (minimum == INT16_MIN || maximum == INT16_MAX); }
    std::int32_t PeakToPeak() const { return maximum - minimum; }
    double Mean() const { return samples > 0 ? static_cast<double>(sum) / samples : 0.0; }
    double Rms() const;
    // Scans per period from the crossings of both directions together; 0
    // when neither direction has two crossings.
    double PeriodScans() const;
    // PeriodScans where the crossings come at regular intervals
    // (IntervalsAgree), else 0: the period that the texts may show.
    double RegularPeriodScans() const;
};

// Noise crosses the band at any interval, and so does a signal that noise
// swamps; a sine close to half the rate beats, and crosses only where the
// beat is loud. The mean interval of such crossings is a number, not a
// period. A periodic signal crosses at intervals that differ only by the
// scan that sampling rounds each to, and by a little jitter. So intervals
// agree when there are at least two, and the longest and the shortest of
// both directions lie within one scan and kIntervalSpread of their mean.
constexpr double kIntervalSpread = 0.03;
bool IntervalsAgree(const Crossings& rising, const Crossings& falling);

// The hysteresis of the crossings: a tenth of the peak-to-peak span on
// either side of the mid level, and at least one count. A crossing counts
// only once the signal has reached the far side of that band, so noise
// below a fifth of the signal's span cannot cross twice, while any
// periodic signal that spans more than a few counts still crosses it.
std::int32_t CrossingHysteresis(std::int32_t peakToPeak);

// Every list entry of the scanCount scans of channelCount samples at scans
// (scan-major), into out[0 .. channelCount - 1], one sample at a time: the
// measurements where the traces are summed in floats. Entries beyond the
// channel list are left alone.
void MeasureChannels(const std::int16_t* scans, std::int32_t scanCount, int channelCount,
                     ChannelMeasurements* out);
// MeasureChannels' second pass alone: the crossings of every entry whose
// extremes out holds already.
void MeasureCrossings(const std::int16_t* scans, std::int32_t scanCount, int channelCount, ChannelMeasurements* out);

// The same measurements taken along the traces' column pass in integers
// (columns/column_counts.h), to the bit. The extremes are those of the
// raw-range pass, which give the crossings' band before the column pass;
// the sums come from the columns' sums; and the crossings from the columns'
// extremes, and from the samples of the few columns that they leave open,
// read while the caches still hold them.
class MeasurementsAlongColumns {
public:
    MeasurementsAlongColumns(const std::int16_t* scans, std::int32_t scanCount, int channelCount,
                             const RawRange* extremes);
    // The columns that the pass has just counted, in turn.
    void Columns(const CountedColumns& columns);
    // After the pass: with the scans after its columns added, or, where it
    // did not count these scans in turn, from every scan anew.
    void Finish(ChannelMeasurements* out);

private:
    const std::int16_t* scans;
    std::int32_t scanCount;
    int channelCount;
    ChannelMeasurements measured[kMaxChannels];
    bool anyBand = false;
    CrossingsAlongColumns crossings;
    std::int32_t counted = 0;  // the scans of the columns counted in turn
    bool outOfTurn = false;    // a column that was not the next of these scans
};
