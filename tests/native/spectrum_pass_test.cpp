// The spectrum of the shown picture as painting makes it: a new frame is
// transformed once, a repaint of it never again, nothing while the view is
// the time picture; the averaging starts afresh on a change of the view or
// the window; and the line keeps each column's highest bin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "plot/spectrum_pass.h"
#include "plot_area.h"
#include "scaling/input_ranges.h"
#include "test_signals.h"

namespace {

constexpr double kRate = 20000.0;
constexpr std::int32_t kScans = 1792;  // a half buffer at 20,000 Sa/s

// A frame of CH0 and CH2 on the +-10 V range: CH0 a sine of `volts`
// amplitude at hz, CH2 silent; its scans without a store.
struct SineFrame {
    SineFrame(double hz, double volts) : samples(2 * kScans) {
        const float voltsPerCount = VoltsPerCountFor(kRangeBipolar10V);
        for (std::int32_t s = 0; s < kScans; ++s) {
            const double value = volts * std::sin(2 * kPi * hz * s / kRate);
            samples[2 * s] = static_cast<std::int16_t>(std::lround(value / voltsPerCount));
        }
        frame.plan.channelCount = 2;
        frame.plan.channels[0] = 0;
        frame.plan.channels[1] = 2;
        frame.plan.voltsPerCount[0] = frame.plan.voltsPerCount[1] = voltsPerCount;
        frame.plan.actualRate = kRate;
        frame.plan.scansPerHalf = kScans;
        frame.plan.decimation = 1;
        frame.plan.columns = kScans;
        frame.scans.samples = samples.data();
        frame.scans.scanCount = kScans;
        frame.scans.channelCount = 2;
    }
    std::vector<std::int16_t> samples;
    PlotFrame frame;
};

SpectrumSettings Showing(PlotView view) {
    SpectrumSettings settings;
    settings.view = view;
    return settings;
}

TEST(SpectrumPass, TransformsEachNewFrameOnceAndNothingWhileTheTimeIsShown) {
    SineFrame sine(1000.0, 1.0);
    SpectrumPass pass;
    ASSERT_TRUE(UpdateSpectrum(pass, sine.frame));
    EXPECT_EQ(0, pass.picturesTransformed) << "the time view transforms nothing";
    EXPECT_FALSE(HasSpectrum(pass));

    ChooseSpectrumSettings(pass, Showing(PlotView::Spectrum));
    ASSERT_TRUE(UpdateSpectrum(pass, sine.frame));
    ASSERT_TRUE(UpdateSpectrum(pass, sine.frame));
    EXPECT_EQ(1, pass.picturesTransformed) << "a repaint of the same frame";
    ASSERT_TRUE(HasSpectrum(pass));

    // The picture's scans, at the fast length no longer than them.
    EXPECT_EQ(FastSpectrumLength(kScans), pass.plan.length);
    EXPECT_EQ(BinCount(pass.plan), ShownBins(pass));
    ASSERT_TRUE(pass.figures[0].found);
    EXPECT_NEAR(1000.0, pass.figures[0].peakHz, 1.0);
    EXPECT_NEAR(-3.01, pass.figures[0].peakDbv, 0.1) << "1 V amplitude: 0.707 V RMS";
    EXPECT_FALSE(pass.figures[1].found) << "CH2 is silent";

    // The axes: 0 to half the rate, the level from below the floor to above the peak.
    EXPECT_EQ(kRate / 2, pass.scale.lastHz);
    EXPECT_LE(pass.scale.level.floorDb, pass.figures[0].noiseFloorDbv - 20.0);
    EXPECT_GE(pass.scale.level.topDb, pass.figures[0].peakDbv + 10.0);

    // The level axis's labels lie in a margin that a paint of the data area
    // leaves alone: a picture that moves the axis says so.
    EXPECT_TRUE(pass.levelAxisMoved);
    pass.levelAxisMoved = false;
    SineFrame same(1000.0, 1.0);
    ASSERT_TRUE(UpdateSpectrum(pass, same.frame));
    EXPECT_FALSE(pass.levelAxisMoved) << "the same levels, the same axis";
    SineFrame quieter(1000.0, 0.01);
    ASSERT_TRUE(UpdateSpectrum(pass, quieter.frame));
    EXPECT_TRUE(pass.levelAxisMoved) << "a peak 40 dB lower";

    // Another frame is new; the time view again forgets which was last.
    SineFrame other(2000.0, 1.0);
    ASSERT_TRUE(UpdateSpectrum(pass, other.frame));
    EXPECT_EQ(4, pass.picturesTransformed);
    ChooseSpectrumSettings(pass, Showing(PlotView::Time));
    ASSERT_TRUE(UpdateSpectrum(pass, other.frame));
    ChooseSpectrumSettings(pass, Showing(PlotView::TimeAndSpectrum));
    ASSERT_TRUE(UpdateSpectrum(pass, other.frame));
    EXPECT_EQ(5, pass.picturesTransformed);

    // The same buffer again after a frame without scans, or under another
    // run's plan, holds another picture.
    SineFrame withoutScans(2000.0, 1.0);
    withoutScans.frame.scans.scanCount = 0;
    ASSERT_TRUE(UpdateSpectrum(pass, withoutScans.frame));
    ASSERT_TRUE(UpdateSpectrum(pass, other.frame));
    EXPECT_EQ(6, pass.picturesTransformed);
    other.frame.plan.actualRate = 2 * kRate;
    ASSERT_TRUE(UpdateSpectrum(pass, other.frame));
    EXPECT_EQ(7, pass.picturesTransformed);
}

TEST(SpectrumPass, AveragingStartsAfreshOnAChangeOfViewOrWindow) {
    SineFrame first(1000.0, 1.0), second(1000.0, 0.1);
    SpectrumPass pass;
    SpectrumSettings settings = Showing(PlotView::Spectrum);
    settings.averaging = 16;
    ChooseSpectrumSettings(pass, settings);
    ASSERT_TRUE(UpdateSpectrum(pass, first.frame));
    ASSERT_TRUE(UpdateSpectrum(pass, second.frame));
    // The mean of 0.5 V^2 and 0.005 V^2.
    EXPECT_NEAR(10 * std::log10((0.5 + 0.005) / 2), pass.figures[0].peakDbv, 0.1);

    // A change of the view, then of the window: only the newest picture.
    const auto afresh = [&](const char* what) {
        SCOPED_TRACE(what);
        ChooseSpectrumSettings(pass, settings);
        SineFrame again(1000.0, 1.0);
        ASSERT_TRUE(UpdateSpectrum(pass, again.frame));
        EXPECT_NEAR(-3.01, pass.figures[0].peakDbv, 0.1);
    };
    settings.view = PlotView::TimeAndSpectrum;
    afresh("the view");
    ChooseSpectrumSettings(pass, settings);
    ASSERT_TRUE(UpdateSpectrum(pass, second.frame));
    settings.window = SpectrumWindow::FlatTop;
    afresh("the window");

    // Peak hold keeps the highest level through a quieter picture, until unticked.
    settings.peakHold = true;
    ChooseSpectrumSettings(pass, settings);
    SineFrame quiet(1000.0, 0.01);
    ASSERT_TRUE(UpdateSpectrum(pass, quiet.frame));
    EXPECT_NEAR(-3.01, pass.figures[0].peakDbv, 0.1);
    settings.peakHold = false;
    ChooseSpectrumSettings(pass, settings);
    SineFrame quieter(1000.0, 0.01);
    ASSERT_TRUE(UpdateSpectrum(pass, quieter.frame));
    EXPECT_LT(pass.figures[0].peakDbv, -5.0);
}

// The pass showing the spectrum of a new frame of a 1 V sine at hz, on a
// linear or a log axis; the points of CH0's line over kDataArea500x300.
std::int32_t SineLine(SpectrumPass& pass, bool log, double hz) {
    SpectrumSettings settings = Showing(PlotView::Spectrum);
    settings.logFrequency = log;
    ChooseSpectrumSettings(pass, settings);
    SineFrame sine(hz, 1.0);
    EXPECT_TRUE(UpdateSpectrum(pass, sine.frame));
    return SpectrumLinePoints(pass, 0, kDataArea500x300);
}

TEST(SpectrumPass, TheLineKeepsEachColumnsHighestBinOnTheAxesRows) {
    SpectrumPass pass;
    for (bool log : {false, true}) {
        SCOPED_TRACE(log ? "log" : "linear");
        const std::int32_t count = SineLine(pass, log, 1000.0);
        ASSERT_GT(count, 0);
        EXPECT_LE(count, kDataArea500x300.right - kDataArea500x300.left);
        const PointF* points = pass.linePoints.data();
        int top = 0;
        for (int i = 0; i < count; ++i) {
            EXPECT_GE(points[i].X, kDataArea500x300.left);
            EXPECT_LT(points[i].X, kDataArea500x300.right);
            EXPECT_GE(points[i].Y, kDataArea500x300.top);
            EXPECT_LT(points[i].Y, kDataArea500x300.bottom);
            if (i > 0) {
                EXPECT_GT(points[i].X, points[i - 1].X);
            }
            if (points[i].Y < points[top].Y) top = i;
        }
        // The peak's column, and the row of its bin's level.
        EXPECT_NEAR(ColumnOfFrequency(pass.scale, kDataArea500x300, 1000.0), points[top].X, 1.0);
        const std::int32_t bin = BinAtColumn(pass, kDataArea500x300, static_cast<std::int32_t>(points[top].X));
        EXPECT_NEAR(1000.0, bin * BinHz(pass), 1.5 * BinHz(pass));
        EXPECT_NEAR(RowOfLevel(pass.scale, kDataArea500x300, pass.figures[0].peakDbv), points[top].Y, 4.0)
            << "the highest bin lies within a dB or so of the peak's level";
    }
}

TEST(SpectrumPass, TheReadoutReadsOnEachColumnTheLevelItsLineDraws) {
    // About two bins a column: the bin nearest a column's frequency is often
    // not the one its line shows, as on a peak's flank.
    SpectrumPass pass;
    for (bool log : {false, true}) {
        SCOPED_TRACE(log ? "log" : "linear");
        const std::int32_t count = SineLine(pass, log, 1234.5);
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            const PointF point = pass.linePoints[i];
            const SpectrumReading reading = ReadingAtColumn(pass, kDataArea500x300, static_cast<std::int32_t>(point.X));
            const double row = std::clamp<double>(RowOfLevel(pass.scale, kDataArea500x300, reading.levelDbv[0]),
                                                  kDataArea500x300.top, kDataArea500x300.bottom - 1);
            ASSERT_EQ(point.Y, static_cast<float>(row)) << "column " << point.X << ", " << reading.hz << " Hz";
        }
    }
}

}  // namespace

namespace {

// The spectrum is of what the time picture shows: a span of the frame's
// scans (zoomed, or between the cursors), transformed anew when the span
// moves on the same frame, with the trigger point only where it lies in it.
TEST(SpectrumPass, TransformsTheSpanShownOfTheFrame) {
    SineFrame sine(1000.0, 1.0);
    // The second half a 3 kHz sine of half the amplitude.
    const float voltsPerCount = sine.frame.plan.voltsPerCount[0];
    for (std::int32_t s = kScans / 2; s < kScans; ++s)
        sine.samples[2 * s] = static_cast<std::int16_t>(std::lround(0.5 * std::sin(2 * kPi * 3000.0 * s / kRate) /
                                                                    voltsPerCount));
    SpectrumPass pass;
    ChooseSpectrumSettings(pass, Showing(PlotView::Spectrum));

    ASSERT_TRUE(UpdateSpectrum(pass, sine.frame, ShownSpan{kScans / 2, kScans / 2}));
    EXPECT_EQ(FastSpectrumLength(kScans / 2), pass.plan.length);
    ASSERT_TRUE(pass.figures[0].found);
    EXPECT_NEAR(3000.0, pass.figures[0].peakHz, 5.0);
    EXPECT_NEAR(-9.03, pass.figures[0].peakDbv, 0.2) << "0.5 V amplitude";

    ASSERT_TRUE(UpdateSpectrum(pass, sine.frame, ShownSpan{0, kScans / 2}));
    EXPECT_EQ(2, pass.picturesTransformed) << "the same frame, another span";
    EXPECT_NEAR(1000.0, pass.figures[0].peakHz, 5.0);
    ASSERT_TRUE(UpdateSpectrum(pass, sine.frame, ShownSpan{0, kScans / 2}));
    EXPECT_EQ(2, pass.picturesTransformed) << "a repaint of the same span";

    // A span past the frame's end is cut to its scans.
    const ScansToTransform cut = ScansToTransformOf(sine.frame, ShownSpan{kScans - 100, 1000});
    EXPECT_EQ(kScans - 100, cut.first);
    EXPECT_EQ(100, cut.count);
}

TEST(SpectrumPass, TakesTheTriggerPointOnlyWhereItLiesInTheSpan) {
    SineFrame sine(1000.0, 1.0);
    sine.frame.mark.shown = true;
    sine.frame.mark.column = 900;
    EXPECT_EQ(900, ScansToTransformOf(sine.frame, ShownSpan{0, kScans}).triggerScan);
    EXPECT_EQ(100, ScansToTransformOf(sine.frame, ShownSpan{800, 400}).triggerScan);
    EXPECT_EQ(-1, ScansToTransformOf(sine.frame, ShownSpan{1000, 400}).triggerScan);
    sine.frame.mark.shown = false;
    EXPECT_EQ(-1, ScansToTransformOf(sine.frame, ShownSpan{0, kScans}).triggerScan);
}

}  // namespace
