// The value axis's scale: the spans offered and the bound each choice
// shows, the Scale submenu's items, and pictures made under a chosen span
// through the whole notification: held on one span, clipped to the data
// area, with the values read off them and the trigger's band unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "acquisition_fixture.h"
#include "scaling/nice_step.h"
#include "test_signals.h"
#include "ui/scale_commands.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ValueScaleRules, SpansOfferedUpToTheFullScale) {
    EXPECT_EQ(kFixedSpanCount, FixedSpansWithin(10.0));
    EXPECT_EQ(2.0f, kFixedSpans[FixedSpansWithin(2.0) - 1].bound);
    EXPECT_EQ(1, FixedSpansWithin(0.0)) << "the narrowest, whatever the range";
    // Each is a 1-2-5 value as the autoscale makes them, so that its ticks
    // and labels are those of the same bound under Auto.
    EXPECT_EQ(0.01f, kFixedSpans[0].bound);
    for (const FixedSpan& span : kFixedSpans) EXPECT_EQ(span.bound, static_cast<float>(NiceStep(span.bound * 0.9)));
}

TEST(ValueScaleRules, TheBoundEachChoiceShows) {
    struct Row {
        const char* desc;
        ValueScale scale;
        float autoscale;
        double fullScale;
        float shown;
    };
    const Row rows[] = {
        {"Auto shows the autoscale", {}, 2.0f, 10.0, 2.0f},
        {"a fixed span", {ScaleChoice::Fixed, 0, 0.0f}, 2.0f, 10.0, 0.01f},
        {"a fixed span above the signal", {ScaleChoice::Fixed, 8, 0.0f}, 0.05f, 10.0, 5.0f},
        {"a span beyond the range: its full scale", {ScaleChoice::Fixed, 9, 0.0f}, 0.5f, 2.0, 2.0f},
        {"without a run, no limit", {ScaleChoice::Fixed, 9, 0.0f}, 0.002f, 0.0, 10.0f},
        {"a held span", {ScaleChoice::Held, 0, 0.002f}, 5.0f, 10.0, 0.002f},
        {"a held span beyond the range", {ScaleChoice::Held, 0, 5.0f}, 1.0f, 2.0, 2.0f},
        {"a span index off the table is Auto", {ScaleChoice::Fixed, kFixedSpanCount, 0.0f}, 1.0f, 10.0, 1.0f},
        {"a held NaN is Auto", {ScaleChoice::Held, 0, kNaN}, 0.5f, 10.0, 0.5f},
        {"a held infinity is Auto", {ScaleChoice::Held, 0, kInf}, 0.5f, 0.0, 0.5f},
        {"a held zero is Auto", {ScaleChoice::Held, 0, 0.0f}, 0.5f, 10.0, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(row.shown, ShownBound(ChosenBound(row.scale), row.autoscale, row.fullScale));
        ScaleControl control;
        ChooseScale(control, row.scale);
        EXPECT_EQ(row.shown, ShownBound(ReadScaleBound(control), row.autoscale, row.fullScale));
    }
}

TEST(ScaleCommands, ItemsMakeTheChoiceAndCarryTheirMarks) {
    const ValueScale fixed{ScaleChoice::Fixed, 9, 0.0f};
    const ValueScale held{ScaleChoice::Held, 0, 2.0f};
    struct Row {
        const char* desc;
        PlotCommand command;
        ValueScale before;
        float shownBound;
        std::optional<ValueScale> after;
    };
    const Row rows[] = {
        {"Auto", PlotCommand::ScaleAuto, fixed, 5.0f, ValueScale{}},
        {"the narrowest span", SpanCommand(0), ValueScale{}, 5.0f, ValueScale{ScaleChoice::Fixed, 0, 0.0f}},
        {"the widest span", SpanCommand(kFixedSpanCount - 1), held, 5.0f, fixed},
        {"Hold scale keeps the span shown", PlotCommand::HoldScale, ValueScale{}, 2.0f, held},
        {"Hold scale on a fixed span holds it", PlotCommand::HoldScale, fixed, 2.0f, held},
        {"Hold scale again follows the signal", PlotCommand::HoldScale, held, 5.0f, ValueScale{}},
        {"Hold scale before a picture", PlotCommand::HoldScale, ValueScale{}, 0.0f, std::nullopt},
        {"a trigger item", PlotCommand::RisingEdge, fixed, 5.0f, std::nullopt},
        {"the item after the last span", SpanCommand(kFixedSpanCount), fixed, 5.0f, std::nullopt},
        {"the menu dismissed", PlotCommand::None, fixed, 5.0f, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        const std::optional<ValueScale> after = ScaleAfter(row.command, row.before, row.shownBound);
        ASSERT_EQ(row.after.has_value(), after.has_value());
        if (!after) continue;
        EXPECT_EQ(row.after->choice, after->choice);
        EXPECT_EQ(ChosenBound(*row.after), ChosenBound(*after));
    }

    EXPECT_EQ(PlotCommand::ScaleAuto, CheckedScaleItems(ValueScale{}, 10).radio);
    EXPECT_EQ(SpanCommand(9), CheckedScaleItems(fixed, 10).radio);
    EXPECT_EQ(SpanCommand(7), CheckedScaleItems(fixed, 8).radio) << "+-10 V on the 2 V range shows +-2 V";
    EXPECT_FALSE(CheckedScaleItems(fixed, 10).held);
    EXPECT_EQ(PlotCommand::None, CheckedScaleItems(held, 10).radio);
    EXPECT_TRUE(CheckedScaleItems(held, 10).held);
}

// CH0 and CH1 on +-10 V through the whole notification; each half buffer a
// sine of the given peak in volts (CH1 at half of it), and what it
// published.
struct ScaledRun : Acquisition {
    explicit ScaledRun(double rate = 20000) { EXPECT_TRUE(Start(0b0011, rate)); }

    void Choose(const ValueScale& scale) { ChooseScale(state->scale, scale); }

    const PlotFrame& Sine(double peakVolts, double periodScans = 250) {
        const float voltsPerCount = state->block.voltsPerCount[0];
        EXPECT_TRUE(DeliverScans([&](std::int32_t s, int j) {
            const double volts = peakVolts / (j + 1) * std::sin(2 * kPi * s / periodScans);
            return static_cast<std::int16_t>(std::lround(volts / voltsPerCount));
        }));
        TakeFrame(state->exchange, frame);
        return frame;
    }

    PlotFrame frame;
};

// The autoscale makes a signal near 1 V flip the axis between +-1 V and
// +-2 V from picture to picture; a held span keeps it still, while what
// reads values off the plot goes on taking its units from the signal.
TEST(ValueScaleProcessing, HoldScaleKeepsASignalNearOneVoltOnOneSpan) {
    ScaledRun run;
    EXPECT_EQ(1.0f, run.Sine(0.95).yAxis.value.hi);
    EXPECT_TRUE(run.Sine(1.05).yAxis.value.hi == 2.0f && run.wholePlot);
    EXPECT_TRUE(run.Sine(0.95).yAxis.value.hi == 1.0f && run.wholePlot);

    run.Choose(ScaleAfter(PlotCommand::HoldScale, run.state->scale.chosen, run.frame.yAxis.value.hi).value());
    for (double peak : {1.05, 0.95, 1.05, 0.95}) {
        const PlotFrame& frame = run.Sine(peak);
        EXPECT_EQ(1.0f, frame.yAxis.value.hi) << peak;
        EXPECT_EQ(-1.0f, frame.yAxis.value.lo) << peak;
        EXPECT_FALSE(run.wholePlot) << "the axis stays: the data area alone is repainted";
        EXPECT_EQ(peak > 1.0 ? 2.0f : 1.0f, frame.yAxis.autoscaleBound) << peak;
    }

    run.Choose(ValueScale{});
    EXPECT_EQ(2.0f, run.Sine(1.05).yAxis.value.hi) << "Auto follows the signal again";
    EXPECT_TRUE(run.wholePlot);
}

TEST(ValueScaleProcessing, ASpanBeyondTheRangeShowsItsFullScale) {
    Acquisition run;
    ASSERT_TRUE(run.Start(0b0001, 20000, kRangeBipolar2V));
    ChooseScale(run.state->scale, ValueScale{ScaleChoice::Fixed, kFixedSpanCount - 1, 0.0f});
    run.DeliverScans([](std::int32_t, int) { return std::int16_t{100}; });
    EXPECT_EQ(2.0f, run.state->yAxis.value.hi);
}

// At 2 MS/s (64 samples a column, envelopes and bands) a 3 V sine under
// fixed spans narrower and wider than it, side by side with Auto on the
// same samples: every point lies inside the data area, the band inside the
// envelope; what lies within the span is mapped as the axis maps it and
// what lies beyond it sits on the data area's edge; the column values and
// the measurements, which the readout, the table and Copy data read, are
// those of Auto, bit for bit; and Auto again is Auto bit for bit.
TEST(ValueScaleProcessing, AFixedSpanClipsThePictureToTheDataAreaAndLeavesItsValues) {
    ScaledRun autoRun(2000000);
    const PlotFrame& automatic = autoRun.Sine(3.0, 3000);
    ASSERT_EQ(5.0f, automatic.yAxis.value.hi);
    const PixelRect area = autoRun.state->plotRect;
    const float top = static_cast<float>(area.top), bottom = static_cast<float>(area.bottom - 1);

    for (const int span : {0, 5, 6, 9}) {
        SCOPED_TRACE(kFixedSpans[span].bound);
        ScaledRun run(2000000);
        run.Choose(ValueScale{ScaleChoice::Fixed, span, 0.0f});
        const PlotFrame& fixed = run.Sine(3.0, 3000);
        const Axis& y = fixed.yAxis;
        ASSERT_EQ(kFixedSpans[span].bound, y.value.hi);
        EXPECT_EQ(5.0f, y.autoscaleBound);
        const auto rowOf = [&](float volts) {
            return static_cast<float>(y.Map(std::fmin(std::fmax(volts, y.value.lo), y.value.hi)));
        };
        for (int i = 0; i < 2; ++i) {
            const ChannelTrace& t = fixed.traces[i];
            const ChannelTrace& a = automatic.traces[i];
            ASSERT_EQ(a.columns, t.columns);
            ASSERT_EQ(2u * t.columns, t.envelopePoints.size());
            for (std::int32_t s = 0; s < t.columns; ++s) {
                const std::size_t k = 2 * static_cast<std::size_t>(t.columns) - 1 - s;
                const ColumnVolts& v = t.columnVolts[s];
                EXPECT_TRUE(v.mean == a.columnVolts[s].mean && v.minimum == a.columnVolts[s].minimum &&
                            v.maximum == a.columnVolts[s].maximum)
                    << "column " << s;
                EXPECT_EQ(rowOf(v.mean), t.meanPoints[s].Y) << "column " << s;
                EXPECT_EQ(rowOf(v.maximum), t.envelopePoints[s].Y) << "column " << s;
                EXPECT_EQ(rowOf(v.minimum), t.envelopePoints[k].Y) << "column " << s;
                for (const PointF* p : {&t.meanPoints[s], &t.envelopePoints[s], &t.envelopePoints[k],
                                        &t.bandPoints[s], &t.bandPoints[k]}) {
                    EXPECT_TRUE(p->Y >= top && p->Y <= bottom) << "column " << s << ": " << p->Y;
                }
                EXPECT_TRUE(t.bandPoints[s].Y >= t.envelopePoints[s].Y && t.bandPoints[k].Y <= t.envelopePoints[k].Y)
                    << "column " << s;
            }
            EXPECT_EQ(a.columnVolts.size(), t.columnVolts.size());
            const ChannelMeasurements& m = fixed.measurements[i];
            const ChannelMeasurements& want = automatic.measurements[i];
            EXPECT_TRUE(m.minimum == want.minimum && m.maximum == want.maximum && m.sum == want.sum &&
                        m.sumOfSquares == want.sumOfSquares && m.rising.count == want.rising.count &&
                        m.rising.first == want.rising.first && m.rising.last == want.rising.last);
        }

        run.Choose(ValueScale{});
        const PlotFrame& again = run.Sine(3.0, 3000);
        for (int i = 0; i < 2; ++i) {
            const ChannelTrace& t = again.traces[i];
            const ChannelTrace& a = automatic.traces[i];
            for (std::size_t p = 0; p < t.envelopePoints.size(); ++p) {
                ASSERT_EQ(a.envelopePoints[p].Y, t.envelopePoints[p].Y) << p;
                ASSERT_EQ(a.bandPoints[p].Y, t.bandPoints[p].Y) << p;
            }
            for (std::size_t p = 0; p < t.meanPoints.size(); ++p) ASSERT_EQ(a.meanPoints[p].Y, t.meanPoints[p].Y);
        }
    }
}

// The trigger's band is a part of the autoscale's span: a span the user
// widened far beyond a small signal must not leave it without a crossing.
TEST(ValueScaleProcessing, AFixedSpanLeavesTheTriggerToTheSignal) {
    ScaledRun run;
    TriggerSettings settings;
    settings.source = 0;
    settings.mode = TriggerMode::Normal;
    WriteTriggerSettings(run.state->trigger, settings);
    run.Choose(ValueScale{ScaleChoice::Fixed, kFixedSpanCount - 1, 0.0f});
    int published = 0;
    for (int half = 0; half < 4; ++half) {
        published += run.DeliverScans([&](std::int32_t s, int) {
            const double volts = 0.05 * std::sin(2 * kPi * (s + half * 1792) / 250.0);
            return static_cast<std::int16_t>(std::lround(volts / run.state->block.voltsPerCount[0]));
        });
    }
    EXPECT_EQ(3, published) << "Normal shows every picture after the first, which has nothing before it";
    EXPECT_TRUE(run.state->triggerMark.shown);
    EXPECT_EQ(10.0f, run.state->yAxis.value.hi);
}

}  // namespace
