// The spectrum against a plain DFT and against signals whose spectra are
// known: levels, frequencies, aliases, and the converter's figures.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "scaling/input_ranges.h"
#include "spectrum/spectrum_average.h"
#include "spectrum/spectrum_figures.h"
#include "spectrum/spectrum_plan.h"
#include "test_signals.h"

namespace {

// Synthesises converter counts from tones, an offset and noise, transforms them, and compares the
// power per bin with a directly summed DFT or with levels worked out by hand. Counts makes the
// samples and PowerOf plans and runs one channel's transform; its result is read bin by bin or
// handed to FiguresOf for the peak, distortion and noise figures. The remaining tests cover the
// choice of length, the averaging and the level axis's span. Power is in volts squared RMS, so a 1
// V sine holds 0.5 V^2, or -3.01 dBV.
const float kVoltsPerCount = VoltsPerCountFor(kRangeBipolar10V);
// The whole span from negative to positive full scale, 20 V on this range, hence the factor 2. It
// is initialised from the constant above, so the two must keep their order.
const double kFullScaleVolts = kFullScaleCounts * 2.0 * kVoltsPerCount;

// The phase is in radians. It defaults to a value other than 0, so a tone that needs its period to
// begin at sample 0, as the square wave does, has to pass 0.0 itself.
struct Tone {
    double hz;
    double volts;  // amplitude
    double phase = 0.3;
    bool square = false;  // +volts for the first half of each period, -volts for the second
};

double WaveAt(const Tone& tone, std::int32_t n, double rate) {
    // Counted in whole cycles, so that the square wave needs only the fraction: at 1/64 cycle a
    // sample and phase 0, samples 0 to 31 are +volts and 32 to 63 are -volts.
    const double cycles = tone.hz * n / rate + tone.phase / (2.0 * kPi);
    if (tone.square) return cycles - std::floor(cycles) < 0.5 ? tone.volts : -tone.volts;
    return tone.volts * std::sin(2.0 * kPi * cycles);
}

// Normal noise of standard deviation 1, by Box and Muller's transform.
double NormalNoise(Xorshift32& random) {
    const double u1 = (random.Next() + 1.0) / 4294967297.0;  // in (0, 1): no log of 0
    // Drawn in a statement of its own: inside one expression the order of the two Next() calls
    // would be unspecified, and the noise could differ between compilers.
    const double u2 = random.Next() / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

// Tones, an offset and normal noise, quantised to counts and clipped as the
// converter does.
std::vector<std::int16_t> Counts(std::int32_t length, double rate, std::vector<Tone> tones, double offsetVolts = 0.0,
                                 double noiseVolts = 0.0) {
    std::vector<std::int16_t> counts(length);
    // A fixed seed gives the same noise on each run, so the tolerances of the noise rows meet the
    // same samples every time.
    Xorshift32 random{20240601u};
    for (std::int32_t n = 0; n < length; ++n) {
        double volts = offsetVolts + noiseVolts * NormalNoise(random);
        for (const Tone& tone : tones) volts += WaveAt(tone, n, rate);
        const double count = std::nearbyint(volts / kVoltsPerCount);
        // Clipped before the cast, because converting a double outside the int16_t range is
        // undefined behaviour.
        counts[n] = static_cast<std::int16_t>(std::fmin(32767.0, std::fmax(-32768.0, count)));
    }
    return counts;
}

// One channel's power per bin, from counts at counts[0], counts[stride], ...
void ChannelPower(SpectrumPlan& plan, const std::int16_t* counts, std::int32_t stride, float voltsPerCount,
                  float* power) {
    // A single lane: the addresses of the two parameters serve as arrays of one element.
    LanesPower(plan, counts, stride, 1, &voltsPerCount, &power);
}

std::vector<float> PowerOf(std::int32_t length, SpectrumWindow window, const std::vector<std::int16_t>& counts,
                           std::int32_t stride = 1) {
    SpectrumPlan plan;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot be used in a
    // function that returns a vector.
    EXPECT_TRUE(MakeSpectrumPlan(plan, length, window));
    // One element for each bin from DC to half the rate, both included: length / 2 + 1.
    std::vector<float> power(BinCount(plan));
    ChannelPower(plan, counts.data(), stride, kVoltsPerCount, power.data());
    return power;
}

// The window's response to a tone `offset` bins from a bin, over its
// response on the bin, straight from its weights.
double ResponseAt(SpectrumWindow window, std::int32_t length, double offset) {
    std::complex<double> sum = 0.0;
    double onBin = 0.0;
    for (std::int32_t n = 0; n < length; ++n) {
        const double weight = WindowWeight(window, n, length);
        // Each weight is turned by the phase the tone has drifted from the bin by sample n. With
        // offset 0 nothing turns and the ratio is 1; half a bin away the Hann window leaves about
        // 0.849, a loss of 1.42 dB.
        sum += weight * std::polar(1.0, 2.0 * kPi * offset * n / length);
        onBin += weight;
    }
    return std::abs(sum) / onBin;
}

// The reference is the DFT's defining sum in double precision, which shares the window's weights
// with the transform but none of its factoring by length.
TEST(SpectrumTransform, MagnitudesMatchAPlainDft) {
    // Every factor the lengths may have, alone and together.
    const std::int32_t lengths[] = {16, 18, 20, 24, 30, 40, 54, 60, 90, 100, 120};
    for (std::int32_t length : lengths) {
        for (SpectrumWindow window : {SpectrumWindow::Rectangular, SpectrumWindow::BlackmanHarris}) {
            SCOPED_TRACE(testing::Message() << "length " << length << " window " << static_cast<int>(window));
            // Two interleaved channels: the stride must pick the second one's counts.
            Xorshift32 random{0x9E3779B9u + static_cast<std::uint32_t>(length)};
            std::vector<std::int16_t> scans(2 * length);
            for (std::int16_t& count : scans) count = random.Count();
            // Starts one count in, so second[2n] is scans[2n + 1]. It is one element shorter than
            // scans, yet stride 2 stays inside: at length 16 it has 31 elements and the last one
            // read is index 30.
            const std::vector<std::int16_t> second(scans.begin() + 1, scans.end());
            const std::vector<float> power = PowerOf(length, window, second, 2);

            // The sum of the window's weights; dividing by it makes the level independent of
            // length and window.
            const double gain = length * CoherentGain(window);
            for (std::int32_t k = 0; k <= length / 2; ++k) {
                std::complex<double> bin = 0.0;
                for (std::int32_t n = 0; n < length; ++n) {
                    const double volts = scans[2 * n + 1] * static_cast<double>(kVoltsPerCount);
                    bin += volts * WindowWeight(window, n, length) * std::polar(1.0, -2.0 * kPi * k * n / length);
                }
                // A real signal splits each frequency between a bin and its mirror image, so the
                // one-sided spectrum doubles the power, a factor of sqrt(2) in magnitude. DC and
                // half the rate have no mirror; doubling them would read 3 dB high.
                const bool unmirrored = k == 0 || k == length / 2;
                const double expected = std::abs(bin) * std::sqrt(unmirrored ? 1.0 : 2.0) / gain;
                // The tolerance is relative, so weak bins are held to the same proportion as
                // strong ones.
                EXPECT_NEAR(std::sqrt(power[k]), expected, 1e-4 * expected) << "bin " << k;
            }
        }
    }
}

TEST(SpectrumTransform, EachChannelOfAPictureKeepsItsOwnLane) {
    // Up to four channels share one transform, a lane each: every channel,
    // at its own range, must read what it reads transformed alone.
    constexpr std::int32_t kLength = 240;
    // Every lane gets a different factor, so a lane scaled by its neighbour's range shows up. The
    // array needs at least kSpectrumLanes entries, as the loop below takes its channel count up to
    // that.
    const float voltsPerCount[] = {kVoltsPerCount, VoltsPerCountFor(kRangeBipolar2V), 2.0f * kVoltsPerCount,
                                   0.5f * kVoltsPerCount};
    for (std::int32_t channels = 1; channels <= kSpectrumLanes; ++channels) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        Xorshift32 random{0xC0FFEEu + static_cast<std::uint32_t>(channels)};
        std::vector<std::int16_t> scans(static_cast<std::size_t>(channels) * kLength);
        for (std::int16_t& count : scans) count = random.Count();
        SpectrumPlan plan;
        ASSERT_TRUE(MakeSpectrumPlan(plan, kLength, SpectrumWindow::Hann));
        SpectrumAverage average;
        // Averaging over 1 picture without peak hold makes the shown power that of this picture
        // alone, which the comparison below depends on.
        PrepareSpectrumAverage(average, channels, BinCount(plan), 1, false);
        TransformSpectrumPicture(plan, average, scans.data(), channels, voltsPerCount);
        for (std::int32_t c = 0; c < channels; ++c) {
            std::vector<float> alone(BinCount(plan));
            ChannelPower(plan, scans.data() + c, channels, voltsPerCount[c], alone.data());
            const float* together = ShownPower(average, c);
            // Compared exactly, without a tolerance: the number of channels sharing the transform
            // must not change even the last bit of a channel's result.
            for (std::int32_t k = 0; k < BinCount(plan); ++k)
                ASSERT_EQ(alone[k], together[k]) << "channel " << c << " bin " << k;
        }
    }
}

TEST(SpectrumLength, FastLengthsAndTheScansTransformed) {
    struct Row {
        const char* desc;
        // A triggerScan of -1 means that there is no trigger.
        std::int32_t scans, triggerScan;
        std::int32_t first, length;
    };
    const Row rows[] = {
        {"a half buffer of 2^16 scans, whole", 65536, -1, 0, 65536},
        {"256 x 15 scans have factors 2, 3, 5", 3840, -1, 0, 3840},
        {"256 x 7 scans: the newest 1,728 (2^6 x 27)", 1792, -1, 64, 1728},
        {"triggered: centred on the trigger's scan", 1792, 900, 36, 1728},
        {"triggered near the start: from the first scan", 1792, 10, 0, 1728},
        {"triggered near the end: up to the last scan", 1792, 1790, 64, 1728},
        {"an odd span takes the even length below", 1001, -1, 1, 1000},
        {"a prime span", 1009, -1, 9, 1000},
        {"the shortest", 17, -1, 1, 16},
        {"too short for a spectrum", 15, -1, 0, 0},
        {"nothing", 0, -1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        // Untriggered, the span ends at the newest scan: 1792 - 1728 = 64. Triggered, it starts
        // half a length before the trigger and is then kept within the scans: 900 - 864 = 36, 10 -
        // 864 is raised to 0, and 1790 - 864 = 926 is lowered to 64.
        const SpectrumSpan span = ChooseSpectrumSpan(row.scans, row.triggerScan);
        EXPECT_EQ(span.first, row.first);
        EXPECT_EQ(span.length, row.length);
    }
    // The plan refuses a length it cannot factor instead of shortening it, so the length has to
    // come from ChooseSpectrumSpan first. A refused plan is left with length 0.
    SpectrumPlan plan;
    EXPECT_FALSE(MakeSpectrumPlan(plan, 1792, SpectrumWindow::Hann)) << "a factor of 7";
    EXPECT_FALSE(MakeSpectrumPlan(plan, 15, SpectrumWindow::Hann));
    EXPECT_EQ(plan.length, 0);
}

TEST(SpectrumLevels, KnownSignalsPeakWhereAndAsTheyShould) {
    struct Peak {
        double hz;
        double dbv;
        double lossDb;  // how far below dbv the bin may read: the window's scalloping loss there
    };
    struct Row {
        const char* desc;
        SpectrumWindow window;
        double rate;
        std::vector<Tone> tones;
        double offsetVolts;
        std::vector<Peak> peaks;
    };
    constexpr std::int32_t kLength = 4096;
    // One bin width serves all rows, so each row's rate has to stay at 1,000 Sa/s; another rate
    // would put its peaks in the wrong bins.
    const double binHz = 1000.0 / kLength;
    // Half a bin is the farthest a tone can lie from its nearest bin, so this is the window's
    // largest loss, about 1.42 dB.
    const double hannLoss = -20.0 * std::log10(ResponseAt(SpectrumWindow::Hann, kLength, 0.5));
    const double rmsDbv = 20.0 * std::log10(1.0 / std::sqrt(2.0));  // a 1 V sine
    // A 1 V square wave sampled 64 times a period: its odd harmonic k is a
    // sine of 4 / (64 sin(pi k / 64)) V, close to 4 / (pi k) V, so 9.5,
    // 14 and 17 dB below the fundamental.
    const auto squareDbv = [&](int k) {
        // For k = 1 the amplitude is 4 / (64 sin(pi / 64)) = 1.274 V, or about -0.91 dBV as RMS.
        return 20.0 * std::log10(4.0 / (64.0 * std::sin(kPi * k / 64.0)) / std::sqrt(2.0));
    };
    // 64 cycles in 4,096 samples make 64 samples a period, the number squareDbv is worked with;
    // the two must change together.
    const double squareHz = 64 * binHz;
    const std::vector<Row> rows = {
        {"a sine on a bin, flat top: its RMS level", SpectrumWindow::FlatTop, 1000.0, {{100 * binHz, 1.0}}, 0.0,
         {{100 * binHz, rmsDbv, 0.0}}},
        {"between two bins, Hann: within its scalloping loss", SpectrumWindow::Hann, 1000.0,
         {{100.5 * binHz, 1.0}}, 0.0, {{100.5 * binHz, rmsDbv, hannLoss}}},
        {"two sines 60 dB apart, Blackman-Harris", SpectrumWindow::BlackmanHarris, 1000.0,
         {{400 * binHz, 1.0}, {700 * binHz, 0.001}}, 0.0,
         {{400 * binHz, rmsDbv, 0.0}, {700 * binHz, rmsDbv - 60.0, 0.0}}},
        {"a square wave's odd harmonics, flat top", SpectrumWindow::FlatTop, 1000.0,
         {{squareHz, 1.0, 0.0, true}}, 0.0,
         {{squareHz, squareDbv(1), 0.0}, {3 * squareHz, squareDbv(3), 0.0}, {5 * squareHz, squareDbv(5), 0.0},
          {7 * squareHz, squareDbv(7), 0.0}}},
        {"DC in bin 0", SpectrumWindow::Hann, 1000.0, {}, 0.5, {{0.0, 20.0 * std::log10(0.5), 0.0}}},
        {"700 Hz at 1 kS/s shows at 300 Hz", SpectrumWindow::FlatTop, 1000.0, {{700.0, 1.0}}, 0.0,
         {{300.0, rmsDbv, 0.0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const std::vector<float> power = PowerOf(kLength, row.window, Counts(kLength, row.rate, row.tones, row.offsetVolts));
        for (const Peak& peak : row.peaks) {
            // The strongest bin near the peak is the one nearest its frequency.
            const std::int32_t expected = static_cast<std::int32_t>(std::floor(peak.hz / binHz + 0.5));
            // The search stays within the bins that exist. For DC it runs from bin 0 to 20, where
            // the Hann window also spills into bin 1: 0.5 V gives 0.25 V^2 in bin 0 and 0.125 V^2
            // beside it, so bin 0 still wins.
            std::int32_t strongest = std::max(expected - 20, 0);
            for (std::int32_t k = strongest; k <= std::min(expected + 20, kLength / 2); ++k) {
                if (power[k] > power[strongest]) strongest = k;
            }
            // Half a bin is allowed because a tone between bins has no bin of its own: the alias
            // at 300 Hz lies at 1228.8 bins and peaks in bin 1229, while 100.5 may peak on either
            // side.
            EXPECT_LE(std::fabs(strongest - peak.hz / binHz), 0.5) << strongest;
            const double dbv = PowerToDbv(power[strongest]);
            // Only the lower limit gives way by the scalloping loss, since a tone off its bin can
            // read too low but not too high.
            EXPECT_GE(dbv, peak.dbv - peak.lossDb - 0.05);
            EXPECT_LE(dbv, peak.dbv + 0.05);
        }
    }
}

TEST(SpectrumFigures, AConvertersFiguresFromKnownSignals) {
    struct Row {
        const char* desc;
        SpectrumWindow window;
        std::int32_t length;
        double rate;
        std::vector<Tone> tones;
        double noiseVolts;              // normal noise's standard deviation
        double thdDb, snrDb, enobBits;  // NAN: not checked
        // How far each figure may lie from its expected value; unused where that value is NAN.
        double thdSlack, snrSlack, enobSlack;
    };
    // The signal-to-noise ratio of an ideal 16-bit converter with a full-scale sine: 98.08 dB.
    const double quantised = 6.02 * 16 + 1.76;
    // 32,767 counts is the whole span's half, less the count the top lacks.
    const double fullScale = 32767.0 * kVoltsPerCount;
    // A 1 V sine over 1 mV of normal noise and the quantisation's count^2 / 12:
    // 0.5 V^2 over their power, and their RMS over the 20 V span. Over
    // 65,536 samples the noise's power is known to about 1 %.
    const double noisePower = 1e-6 + kVoltsPerCount * kVoltsPerCount / 12.0;
    // About 57 dB; the quantisation adds less than 1 % to the noise's 1e-6 V^2.
    const double noisySnr = 10.0 * std::log10(0.5 / noisePower);
    // About 12.5 bits. The effective bits compare the noise with the converter's whole span, not
    // with the 1 V sine, so they do not fall just because the signal is small.
    const double noisyEnob = std::log2(kFullScaleVolts / std::sqrt(12.0 * noisePower));
    // A harmonic of 1 % is 20 log10(0.01) = -40 dB. In the last row the third harmonic, at 9,005.1
    // Hz, exceeds half of 10,000 Sa/s and appears at 10,000 - 9,005.1 = 994.9 Hz, where the
    // figures have to look for it.
    const std::vector<Row> rows = {
        {"a full-scale quantised sine, whole cycles", SpectrumWindow::Hann, 16384, 16384.0,
         {{1021.0, fullScale}}, 0.0, NAN, quantised, 16.0, 0.0, 1.0, 0.2},
        {"a full-scale quantised sine between bins, Blackman-Harris", SpectrumWindow::BlackmanHarris, 65536,
         2.0e6, {{100123.4, fullScale}}, 0.0, NAN, quantised, 16.0, 0.0, 1.0, 0.2},
        {"a sine over noise of a known sigma, flat top", SpectrumWindow::FlatTop, 65536, 200000.0,
         {{4321.0, 1.0}}, 1e-3, NAN, noisySnr, noisyEnob, 0.0, 0.2, 0.05},
        {"a 1 % third harmonic, between bins", SpectrumWindow::Hann, 8192, 20000.0,
         {{1000.3, 1.0}, {3000.9, 0.01}}, 0.0, -40.0, NAN, NAN, 0.2, 0.0, 0.0},
        {"a 1 % third harmonic above half the rate, folded back", SpectrumWindow::BlackmanHarris, 8192, 10000.0,
         {{3001.7, 1.0}, {9005.1, 0.01}}, 0.0, -40.0, NAN, NAN, 0.2, 0.0, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const std::vector<float> power =
            PowerOf(row.length, row.window, Counts(row.length, row.rate, row.tones, 0.0, row.noiseVolts));
        // The length passed is the number of samples transformed, not the number of bins in power.
        const SpectrumFigures figures = FiguresOf(power.data(), row.length, row.rate, row.window, kFullScaleVolts);
        ASSERT_TRUE(figures.found);
        const double binHz = row.rate / row.length;
        // Much finer than the bins, so the frequency has to be interpolated: 1,000.3 Hz at 2.44 Hz
        // a bin lies 0.68 Hz from the nearest one, while only 0.12 Hz is allowed.
        EXPECT_NEAR(figures.peakHz, row.tones[0].hz, 0.05 * binHz);
        // The peak's level must be free of the scalloping loss too: a Hann bin alone could read up
        // to 1.42 dB low.
        EXPECT_NEAR(figures.peakDbv, 20.0 * std::log10(row.tones[0].volts / std::sqrt(2.0)), 0.05);
        // NAN compares false with everything, so an unchecked figure has to be skipped, or
        // EXPECT_NEAR would fail on it.
        if (!std::isnan(row.thdDb)) {
            EXPECT_NEAR(figures.thdDb, row.thdDb, row.thdSlack);
        }
        if (!std::isnan(row.snrDb)) {
            EXPECT_NEAR(figures.snrDb, row.snrDb, row.snrSlack);
        }
        if (!std::isnan(row.enobBits)) {
            EXPECT_NEAR(figures.enobBits, row.enobBits, row.enobSlack);
        }
        // SINAD counts the harmonics along with the noise, so it can at best equal the SNR.
        EXPECT_LE(figures.sinadDb, figures.snrDb);
    }
}

TEST(SpectrumFigures, NoPeakWithoutASignal) {
    const std::vector<float> silent(4096 / 2 + 1, 0.0f);
    const SpectrumFigures figures = FiguresOf(silent.data(), 4096, 1000.0, SpectrumWindow::Hann, kFullScaleVolts);
    EXPECT_FALSE(figures.found);
    // Zero power has no finite level in dB; the floor stops at the lowest level instead of minus
    // infinity.
    EXPECT_EQ(figures.noiseFloorDbv, kSpectrumLowestDbv);
}

TEST(SpectrumAverage, PowerAveragesAndPeakHoldRestart) {
    SpectrumAverage average;
    // Two channels of one bin each, averaged over 4 pictures, without peak hold.
    PrepareSpectrumAverage(average, 2, 1, 4, false);
    // A picture is added in two steps: every channel's latest power is filled in first, then one
    // call takes them all into the average.
    auto add = [&](float first, float second) {
        LatestPower(average, 0)[0] = first;
        LatestPower(average, 1)[0] = second;
        AddSpectrumPicture(average);
    };
    // The mean of the first four, then each new picture weighs a quarter.
    add(8.0f, 1.0f);
    // Divided by the pictures seen so far, not by 4, so the first shows at its full level instead
    // of at 2.
    EXPECT_EQ(ShownPower(average, 0)[0], 8.0f);
    add(4.0f, 1.0f);
    add(0.0f, 1.0f);
    add(0.0f, 1.0f);
    // The mean runs 8, 6, 4, 3. The second channel's stays at 1, so the channels do not mix.
    EXPECT_EQ(ShownPower(average, 0)[0], 3.0f);
    EXPECT_EQ(ShownPower(average, 1)[0], 1.0f);
    add(7.0f, 1.0f);
    // 3 + (7 - 3) / 4 = 4.
    EXPECT_EQ(ShownPower(average, 0)[0], 4.0f);

    average.peakHold = true;
    add(0.0f, 1.0f);
    // The average itself has dropped to 4 + (0 - 4) / 4 = 3. The 8 dates from the first picture,
    // before peak hold was switched on, so the peaks are tracked while it is off as well.
    EXPECT_EQ(ShownPower(average, 0)[0], 8.0f) << "the highest average since the start";
    RestartSpectrumAverage(average);
    add(2.0f, 5.0f);
    EXPECT_EQ(ShownPower(average, 0)[0], 2.0f) << "a restart forgets the average and the peaks";
    EXPECT_EQ(ShownPower(average, 1)[0], 5.0f);
}

TEST(SpectrumLevelSpan, FromBelowTheNoiseToAboveThePeak) {
    struct Row {
        const char* desc;
        float noiseDbv, peakDbv;
        float bottom, top, step;
    };
    const Row rows[] = {
        {"nine steps of 10 dB", -60.0f, -3.0f, -80.0f, 10.0f, 10.0f},
        {"more than ten steps of 10: steps of 20", -100.0f, -3.0f, -120.0f, 20.0f, 20.0f},
        {"on a step already", -70.0f, 0.0f, -90.0f, 10.0f, 10.0f},
        {"silence: from the lowest level", -200.0f, -200.0f, -200.0f, -190.0f, 10.0f},
        {"not a number: the default", NAN, 0.0f, -120.0f, 20.0f, 20.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        // The floor is 20 dB below the noise, rounded down to a step, and the top 10 dB above the
        // peak, rounded up: -60 and -3 give -80 and 10. For -100 and -3 that would take 13 steps
        // of 10, so the step becomes 20 and the top 20. Silence would start at -220 but is held at
        // -200.
        const LevelScale span = LevelSpanOf(row.noiseDbv, row.peakDbv);
        EXPECT_EQ(span.floorDb, row.bottom);
        EXPECT_EQ(span.topDb, row.top);
        EXPECT_EQ(span.stepDb, row.step);
    }
}

}  // namespace
