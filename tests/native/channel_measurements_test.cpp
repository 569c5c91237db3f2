// Each channel's measurements against signals whose answers are known, to
// the quantisation of one count, and the texts that show them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "measure/channel_measurements.h"
#include "acquisition_fixture.h"
#include "readout/readout_text.h"
#include "test_signals.h"

namespace {

std::int16_t Quantise(double counts) {
    const double clipped = std::fmin(32767.0, std::fmax(-32768.0, std::nearbyint(counts)));
    return static_cast<std::int16_t>(clipped);
}

// A repeatable noise of about +-amplitude counts.
struct Noise {
    std::uint32_t state = 12345;
    double Next(double amplitude) {
        state = state * 1664525u + 1013904223u;
        return amplitude * ((state >> 8) / 8388608.0 - 1.0);
    }
};

constexpr double kNotAnalytic = NAN;

struct Case {
    const char* desc;
    std::int32_t scans;    // 1,792: one sample per column; 65,536: 64 per column
    int channelCount;
    int entry;             // the entry that carries the signal
    std::uint16_t rangeCode;
    std::function<double(std::int32_t scan, Noise&)> counts;  // before quantisation
    double minimumVolts, maximumVolts;
    double extremesSlack;  // volts; noise reaches beyond the clean signal's extremes
    // The analytic mean and RMS, where the window holds whole periods or none.
    double meanVolts, rmsVolts;
    double periodScans;  // 0: fewer than two crossings in one direction
    bool clipped;
};

double Volts(std::uint16_t code, double counts) { return counts * VoltsPerCountFor(code); }

// Full scale 10 V: 3,276.8 counts a volt; at 2 V, 16,384.
double CountsPerVolt(std::uint16_t code) { return 1.0 / VoltsPerCountFor(code); }

std::vector<Case> Cases() {
    const std::uint16_t v10 = kRangeBipolar10V;
    const std::uint16_t v2 = kRangeBipolar2V;
    const double c10 = CountsPerVolt(v10);
    const double c2 = CountsPerVolt(v2);
    const double count10 = VoltsPerCountFor(v10);
    const double count2 = VoltsPerCountFor(v2);
    std::vector<Case> cases;
    cases.push_back({"DC at 1.25 V, +-10 V, one sample per column", 1792, 1, 0, v10,
                     [=](std::int32_t, Noise&) { return 1.25 * c10; }, 1.25, 1.25, count10, 1.25, 1.25, 0,
                     false});
    cases.push_back({"DC at -0.5 V, +-2 V, 64 per column, entry 2 of 3", 65536, 3, 2, v2,
                     [=](std::int32_t, Noise&) { return -0.5 * c2; }, -0.5, -0.5, count2, -0.5, 0.5, 0, false});
    // 1 kHz at 2 MS/s: 2,000 scans a period, 32.8 periods in the window.
    cases.push_back({"sine 1.2 V around 0.3 V, +-2 V, 64 per column, entry 1 of 4", 65536, 4, 1, v2,
                     [=](std::int32_t s, Noise&) { return (0.3 + 1.2 * std::sin(2 * kPi * s / 2000.0)) * c2; },
                     -0.9, 1.5, count2, kNotAnalytic, kNotAnalytic, 2000, false});
    // 100 Hz at 20,000 Sa/s, 200 scans a period, with noise well inside the
    // band but crossing the mid level many times.
    cases.push_back({"noisy sine 4 V, +-10 V, one sample per column, entry 0 of 2", 1792, 2, 0, v10,
                     [=](std::int32_t s, Noise& n) { return 4 * std::sin(2 * kPi * s / 200.0) * c10 + n.Next(200); },
                     -4, 4, 200 * count10, kNotAnalytic, kNotAnalytic, 200, false});
    cases.push_back({"square 0.5 V for 250 of every 1,000 scans, else -1 V, +-2 V, 64 per column", 65536, 2, 1, v2,
                     [=](std::int32_t s, Noise&) { return (s % 1000 < 250 ? 0.5 : -1.0) * c2; }, -1.0, 0.5, count2,
                     kNotAnalytic, kNotAnalytic, 1000, false});
    cases.push_back({"one step: a single rising crossing", 1792, 1, 0, v10,
                     [=](std::int32_t s, Noise&) { return (s < 900 ? -2.0 : 2.0) * c10; }, -2, 2, count10,
                     kNotAnalytic, 2, 0, false});
    cases.push_back({"sine of 5 V on +-2 V clipped at both limits", 65536, 1, 0, v2,
                     [=](std::int32_t s, Noise&) { return 5 * std::sin(2 * kPi * s / 2000.0) * c2; }, -2.0,
                     2.0 - count2, 0, kNotAnalytic, kNotAnalytic, 2000, true});
    return cases;
}

// The window of scans with the case's signal in its entry and other
// signals in the other entries, so that entries mixed up show.
std::vector<std::int16_t> Scans(const Case& c) {
    std::vector<std::int16_t> data(static_cast<std::size_t>(c.scans) * c.channelCount);
    Noise noise;
    for (std::int32_t s = 0; s < c.scans; ++s) {
        for (int j = 0; j < c.channelCount; ++j) {
            const double v = j == c.entry ? c.counts(s, noise) : 30000.0 - 7000.0 * j - (s % 97);
            data[static_cast<std::size_t>(s) * c.channelCount + j] = Quantise(v);
        }
    }
    return data;
}

// The exact mean and RMS of the quantised samples, for the cases whose
// answer is not written out.
void ExactMeanAndRms(const std::vector<std::int16_t>& data, const Case& c, double& mean, double& rms) {
    double sum = 0, sumSq = 0;
    for (std::int32_t s = 0; s < c.scans; ++s) {
        const double v = data[static_cast<std::size_t>(s) * c.channelCount + c.entry];
        sum += v;
        sumSq += v * v;
    }
    mean = Volts(c.rangeCode, sum / c.scans);
    rms = Volts(c.rangeCode, std::sqrt(sumSq / c.scans));
}

TEST(MeasureChannelsTest, KnownSignalsToOneCount) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.desc);
        const std::vector<std::int16_t> data = Scans(c);
        ChannelMeasurements m[kMaxChannels];
        MeasureChannels(data.data(), c.scans, c.channelCount, m);
        const ChannelMeasurements& got = m[c.entry];
        const double count = VoltsPerCountFor(c.rangeCode);

        EXPECT_EQ(c.scans, got.samples);
        EXPECT_NEAR(c.minimumVolts, Volts(c.rangeCode, got.minimum), c.extremesSlack);
        EXPECT_NEAR(c.maximumVolts, Volts(c.rangeCode, got.maximum), c.extremesSlack);
        // Each end within its slack, so the span within both; to a count
        // where the signal's ends are quantised exactly.
        EXPECT_NEAR(c.maximumVolts - c.minimumVolts, Volts(c.rangeCode, got.PeakToPeak()),
                    2 * c.extremesSlack + 1e-9);

        double mean = 0, rms = 0;
        ExactMeanAndRms(data, c, mean, rms);
        // Exact to the rounding of a double, and to a count of the analytic
        // answer where there is one.
        EXPECT_NEAR(mean, Volts(c.rangeCode, got.Mean()), 1e-9);
        EXPECT_NEAR(rms, Volts(c.rangeCode, got.Rms()), 1e-9);
        if (!std::isnan(c.meanVolts)) {
            EXPECT_NEAR(c.meanVolts, Volts(c.rangeCode, got.Mean()), count);
        }
        if (!std::isnan(c.rmsVolts)) {
            EXPECT_NEAR(c.rmsVolts, Volts(c.rangeCode, got.Rms()), count);
        }

        if (c.periodScans == 0) {
            EXPECT_EQ(0.0, got.PeriodScans());
            EXPECT_LT(got.rising.count, 2);
            EXPECT_LT(got.falling.count, 2);
        } else {
            EXPECT_NEAR(c.periodScans, got.PeriodScans(), 1.0);
            // One crossing each way per period, noise or not.
            const double periods = c.scans / c.periodScans;
            EXPECT_NEAR(periods, got.rising.count, 1.0);
            EXPECT_NEAR(periods, got.falling.count, 1.0);
        }
        EXPECT_EQ(c.clipped, got.Clipped());
    }
}

// A sine's RMS is sqrt(offset^2 + amplitude^2 / 2) when the window holds
// whole periods: 1 kHz at 2,048,000 Sa/s, 32 periods.
TEST(MeasureChannelsTest, SineRmsOverWholePeriods) {
    struct Row {
        std::uint16_t rangeCode;
        double offset, amplitude;
    };
    for (const Row& row : {Row{kRangeBipolar10V, 0.3, 1.2}, Row{kRangeBipolar2V, -0.4, 1.5}}) {
        const double countsPerVolt = CountsPerVolt(row.rangeCode);
        std::vector<std::int16_t> data(65536);
        for (std::int32_t s = 0; s < 65536; ++s) {
            data[s] = Quantise((row.offset + row.amplitude * std::sin(2 * kPi * s / 2048.0)) * countsPerVolt);
        }
        ChannelMeasurements m[kMaxChannels];
        MeasureChannels(data.data(), 65536, 1, m);
        const double count = VoltsPerCountFor(row.rangeCode);
        EXPECT_NEAR(row.offset, Volts(row.rangeCode, m[0].Mean()), count);
        EXPECT_NEAR(std::sqrt(row.offset * row.offset + row.amplitude * row.amplitude / 2),
                    Volts(row.rangeCode, m[0].Rms()), count);
        EXPECT_NEAR(2048.0, m[0].PeriodScans(), 0.1);
    }
}

// The square's mean and RMS follow its duty cycle over whole periods.
TEST(MeasureChannelsTest, SquareFollowsItsDutyCycle) {
    for (const double duty : {0.1, 0.25, 0.5, 0.9}) {
        SCOPED_TRACE(duty);
        const std::int16_t high = 8000, low = -2000;
        std::vector<std::int16_t> data(1792 * 2);
        for (std::int32_t s = 0; s < 1792; ++s) {
            data[2 * s] = (s % 256) < duty * 256 ? high : low;
            data[2 * s + 1] = 5;
        }
        ChannelMeasurements m[kMaxChannels];
        MeasureChannels(data.data(), 1792, 2, m);
        const double highShare = std::ceil(duty * 256) / 256;
        EXPECT_NEAR(low + highShare * (high - low), m[0].Mean(), 1e-9);
        EXPECT_NEAR(std::sqrt(highShare * high * high + (1 - highShare) * low * low), m[0].Rms(), 1e-6);
        EXPECT_EQ(256.0, m[0].PeriodScans());
        EXPECT_EQ(5, m[1].minimum);
        EXPECT_EQ(0.0, m[1].PeriodScans());
    }
}

TEST(MeasureTextTest, ReadoutLines) {
    // +-2 V: labels step by 1 V, three decimals.
    EXPECT_EQ(std::wstring(L"CH0  1.234 V  (0.998 \u2026 1.502 V)"),
              FormatReadoutValues(0, 1.2341f, 0.998f, 1.502f, ValueUnitForAxis(2.0f), false).text);
    // +-0.05 V is shown in millivolts, as its labels, stepping by 25 mV.
    EXPECT_EQ(std::wstring(L"CH3  -12.34 mV  (-20.00 \u2026 0.00 mV)  clipped"),
              FormatReadoutValues(3, -0.012341f, -0.02f, -0.000001f, ValueUnitForAxis(0.05f), true).text);
    // +-0.5 V in volts, stepping by 0.25 V.
    EXPECT_EQ(std::wstring(L"CH1  0.1234 V  (0.1000 \u2026 0.2000 V)"),
              FormatReadoutValues(1, 0.12341f, 0.1f, 0.2f, ValueUnitForAxis(0.5f), false).text);
    // 20,000 Sa/s: 89.6 ms over 1,792 columns of 0.05 ms.
    EXPECT_EQ(std::wstring(L"t = 12.35 ms"), FormatReadoutTime(0.01235, 0.0896, 0.00005).text);
    // Below 10 ms in microseconds, from 10 s in seconds, as the time axis.
    EXPECT_EQ(std::wstring(L"t = 1234 \u00B5s"), FormatReadoutTime(1234.4e-6, 0.008, 6.25e-6).text);
    EXPECT_EQ(std::wstring(L"t = 12.1 s"), FormatReadoutTime(12.1, 12.8, 0.5).text);
}

TEST(MeasureTextTest, MeasurementCellsResolveACount) {
    ChannelMeasurements m;
    m.samples = 4;
    m.minimum = -3277;  // -1.00006 V at +-10 V
    m.maximum = 32767;
    m.sum = -3277 + 32767 + 2 * 1000;
    m.sumOfSquares = 3277ull * 3277 + 32767ull * 32767 + 2 * 1000ull * 1000;
    m.rising = Crossings{3, 100, 300, 100, 100};  // 100 scans a period
    const MeasurementTexts cells = FormatMeasurements(m, VoltsPerCountFor(kRangeBipolar10V), 20000.0,
                                                      ValueUnitForAxis(10.0f));
    // One count is 0.305 mV: four decimals.
    EXPECT_EQ(std::wstring(L"-1.0001 V"), cells.minimum.text);
    EXPECT_EQ(std::wstring(L"9.9997 V"), cells.maximum.text);
    EXPECT_EQ(std::wstring(L"200.0 Hz"), cells.frequency.text);
    EXPECT_EQ(std::wstring(L"5.000 ms"), cells.period.text);
    EXPECT_TRUE(cells.clipped);
    const std::wstring tooltip = MeasurementsTooltip(2, cells).text;
    EXPECT_EQ(0u, tooltip.find(L"CH2\nMinimum  -1.0001 V\nMaximum  9.9997 V\n"));
    EXPECT_NE(std::wstring::npos, tooltip.find(L"\nFrequency  200.0 Hz\nPeriod  5.000 ms\nclipped"));

    m.rising = Crossings{1, 100, 100};
    m.maximum = 100;
    const MeasurementTexts none = FormatMeasurements(m, VoltsPerCountFor(kRangeBipolar2V), 20000.0,
                                                     ValueUnitForAxis(0.05f));
    EXPECT_EQ(std::wstring(L"\u2014"), none.frequency.text);
    EXPECT_EQ(std::wstring(L"\u2014"), none.period.text);
    // Millivolts on a +-0.05 V axis; a count at +-2 V is 0.061 mV.
    EXPECT_EQ(std::wstring(L"6.10 mV"), none.maximum.text);
    EXPECT_FALSE(none.clipped);
}

// Frequency and period where the crossings come at regular intervals, "—"
// where they do not: a half buffer of 65,536 scans at 2 MS/s on +-10 V.
TEST(MeasureTextTest, FrequencyOnlyFromRegularCrossings) {
    constexpr double kRate = 2e6;
    constexpr std::int32_t kScans = 65536;
    const double c10 = CountsPerVolt(kRangeBipolar10V);
    // Normally distributed, by Box and Muller, of sigma 1.
    const auto gauss = [](Xorshift32& rng) {
        const double u1 = (rng.Next() + 1.0) / 4294967297.0;
        const double u2 = rng.Next() / 4294967296.0;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * kPi * u2);
    };
    const auto sine = [](double hertz, double amplitude) {
        return [=](std::int32_t s, Xorshift32&) { return amplitude * std::sin(2 * kPi * hertz * s / kRate + 0.3); };
    };
    const auto square = [](double hertz, double amplitude) {
        return [=](std::int32_t s, Xorshift32&) { return std::fmod(s * hertz / kRate, 1.0) < 0.5 ? amplitude : -amplitude; };
    };
    struct Row {
        const char* desc;
        std::function<double(std::int32_t, Xorshift32&)> volts;
        const wchar_t* frequency;  // as it reads
    };
    const Row rows[] = {
        {"a clean 1 kHz sine", sine(1e3, 1.0), L"1.000 kHz"},
        {"a clean 50 kHz sine", sine(5e4, 1.0), L"50.00 kHz"},
        {"a 300 kHz sine: periods of 6 and 7 scans", sine(3e5, 1.0), L"300.0 kHz"},
        {"a 1 kHz sine in noise of 10 mV", [&](std::int32_t s, Xorshift32& r) { return sine(1e3, 1.0)(s, r) + 0.01 * gauss(r); },
         L"1.000 kHz"},
        {"a 1 kHz square wave", square(1e3, 1.0), L"1.000 kHz"},
        {"a 1.9 MHz sine, aliased to 100 kHz as the samples show it", sine(1.9e6, 1.0), L"100.0 kHz"},
        {"a 999 kHz sine, beating at 2 kHz: crossings only where the beat is loud", sine(9.99e5, 1.0),
         L"\u2014"},
        {"noise of sigma 0.5 V", [&](std::int32_t, Xorshift32& r) { return 0.5 * gauss(r); }, L"\u2014"},
        {"a 0.1 V sine of 1 kHz in noise of 0.1 V",
         [&](std::int32_t s, Xorshift32& r) { return sine(1e3, 0.1)(s, r) + 0.1 * gauss(r); }, L"\u2014"},
        {"a 1 kHz square wave with a glitch of one period's length",
         [&](std::int32_t s, Xorshift32& r) { return s >= 30000 && s < 30400 ? -1.0 : square(1e3, 1.0)(s, r); },
         L"\u2014"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        Xorshift32 rng{2463534242u};
        std::vector<std::int16_t> data(kScans);
        for (std::int32_t s = 0; s < kScans; ++s) data[s] = Quantise(row.volts(s, rng) * c10);
        ChannelMeasurements m[kMaxChannels];
        MeasureChannels(data.data(), kScans, 1, m);
        const MeasurementTexts cells =
            FormatMeasurements(m[0], VoltsPerCountFor(kRangeBipolar10V), kRate, ValueUnitForAxis(2.0f));
        EXPECT_EQ(std::wstring(row.frequency), cells.frequency.text);
        EXPECT_EQ(std::wstring(row.frequency) == L"\u2014", std::wstring(cells.period.text) == L"\u2014");
    }
}

// The unit and the decimals follow the number as it is written: four
// significant digits, below 1000 of the unit.
TEST(MeasureTextTest, UnitsChosenAfterRounding) {
    struct Row {
        double periodScans;
        double rate;
        const wchar_t* frequency;
        const wchar_t* period;
    };
    const Row rows[] = {
        {1000.03, 1e6, L"1.000 kHz", L"1.000 ms"},     // 999.97 Hz, 1000.03 us
        {999.94, 1e6, L"1.000 kHz", L"999.9 \u00B5s"},  // 1000.06 Hz
        {1e6 / 99.996, 1e6, L"100.0 Hz", L"10.00 ms"},
        {1e6 / 9.99996, 1e6, L"10.00 Hz", L"100.0 ms"},
        {2.0, 2e6, L"1.000 MHz", L"1.000 \u00B5s"},
        {4000.0, 1e3, L"250.0 mHz", L"4.000 s"},
        {1.0, 1e3, L"1.000 kHz", L"1.000 ms"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.periodScans);
        ChannelMeasurements m;
        m.samples = 10;
        // Two intervals of the period, in whole scans of a rate scaled to keep the fraction.
        const double scale = 1000.0;
        m.rising = Crossings{3, 0, static_cast<std::int32_t>(std::llround(2 * row.periodScans * scale)),
                             static_cast<std::int32_t>(std::llround(row.periodScans * scale)),
                             static_cast<std::int32_t>(std::llround(row.periodScans * scale))};
        const MeasurementTexts cells =
            FormatMeasurements(m, VoltsPerCountFor(kRangeBipolar10V), row.rate * scale, ValueUnitForAxis(2.0f));
        EXPECT_EQ(std::wstring(row.frequency), cells.frequency.text);
        EXPECT_EQ(std::wstring(row.period), cells.period.text);
    }
}

}  // namespace

namespace {

// Through the processing: a half buffer's measurements and its columns'
// values reach the published frame, one sample per column (20,000 Sa/s) and
// 64 per column (2 MS/s), on both ranges; the start and the stop publish
// empty measurements.
TEST(MeasureHalfBufferTest, PublishedWithTheFrame) {
    struct Row {
        double rate;
        std::uint16_t rangeCode;
    };
    for (const Row& row : {Row{2e4, kRangeBipolar10V}, Row{2e6, kRangeBipolar2V}}) {
        SCOPED_TRACE(row.rate);
        Acquisition run;
        ASSERT_TRUE(run.Prepare(0b1010, row.rate, row.rangeCode));
        SampleBlock& b = run.state->block;
        // Entry 0 (CH1) a square of 4 scans' period, entry 1 (CH3) a ramp.
        for (std::int32_t s = 0; s < b.scansPerHalf; ++s) {
            b.data[2 * s] = s % 4 < 2 ? 1000 : -3000;
            b.data[2 * s + 1] = static_cast<std::int16_t>(s % 1000);
        }
        ProcessHalfBuffer(*run.state);
        PublishFrame(*run.state);
        PlotFrame frame;
        TakeFrame(run.state->exchange, frame);

        const ChannelMeasurements& square = frame.measurements[0];
        EXPECT_EQ(b.scansPerHalf, square.samples);
        EXPECT_EQ(-3000, square.minimum);
        EXPECT_EQ(1000, square.maximum);
        EXPECT_EQ(4000, square.PeakToPeak());
        EXPECT_EQ(-1000.0, square.Mean());
        EXPECT_EQ(4.0, square.PeriodScans());
        EXPECT_EQ(999, frame.measurements[1].maximum);
        EXPECT_EQ(1000.0, frame.measurements[1].PeriodScans());

        // Column 1's values in volts: its samples, scans d .. 2d - 1.
        const float volts = b.voltsPerCount[0];
        const ColumnVolts& column = frame.traces[0].columnVolts.at(1);
        if (b.decimation == 1) {
            EXPECT_EQ(1000 * volts, column.mean);  // scan 1
        } else {
            EXPECT_FLOAT_EQ(-1000 * volts, column.mean);
            EXPECT_EQ(-3000 * volts, column.minimum);
            EXPECT_EQ(1000 * volts, column.maximum);
        }
        EXPECT_EQ(static_cast<std::size_t>(b.columns), frame.traces[1].columnVolts.size());

        ReleaseAcquisition(*run.state);
        TakeFrame(run.state->exchange, frame);
        EXPECT_EQ(0, frame.measurements[0].samples);
        EXPECT_TRUE(frame.traces[0].columnVolts.empty());
    }
}

}  // namespace
