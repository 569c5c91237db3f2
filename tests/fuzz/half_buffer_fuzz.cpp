// libFuzzer target: one acquisition's start, two half buffers and its stop,
// through the same preparation, gate and published frame that the program
// uses, with whatever the input says for the settings, the granted rate,
// the plot control and the samples. Besides the sanitizers' own findings it
// checks what a paint relies on: every point finite and inside the data
// area, the band inside the envelope, and the axes' ticks on the data area;
// that the measurements are those of every shown scan; and that the
// spectrum of the shown scans, averaged over both half buffers, reads
// finite levels that no signal of the range can exceed, inside its level
// axis, with finite figures.
//
// Input, little-endian:
//   bytes 0-3    channel mask (any bits); bits 8-11 also choose the value
//                axis's scale: 1 to 10 a fixed span, narrowest first, any
//                other value Auto; bit 17 shows the spectrum, bits 12-13
//                choose its window, bits 14-15 its averaging, bit 16 peak
//                hold (a spectrum costs ten times the rest under the
//                sanitizers, so only inputs that ask for it pay for it)
//   bytes 4-5    range code (any code)
//   bytes 6-13   granted rate, a double as it is (0, negative, NaN, inf, huge)
//   bytes 14-15  plot control width in pixels
//   bytes 16-17  plot control height in pixels
//   bytes 18-19  screen DPI, folded into 96 to 480
//   the rest     raw samples, 16 bits each, repeated over the half buffer
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acquisition_fixture.h"
#include "measure/channel_measurements.h"
#include "plot/axis_layout.h"
#include "plot/plot_layout.h"
#include "spectrum/spectrum_average.h"
#include "spectrum/spectrum_figures.h"
#include "spectrum/spectrum_plan.h"

namespace {

constexpr std::size_t kHeaderBytes = 20;
constexpr int kMinDpi = 96;
constexpr int kMaxDpi = 480;

struct Input {
    std::uint32_t mask;
    std::uint16_t rangeCode;
    double rate;
    std::int32_t width;
    std::int32_t height;
    int dpi;
    const std::uint8_t* samples;
    std::size_t sampleCount;
};

template <typename T>
T Take(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

Input Decode(const std::uint8_t* data, std::size_t size) {
    Input in;
    in.mask = Take<std::uint32_t>(data);
    in.rangeCode = Take<std::uint16_t>(data + 4);
    in.rate = Take<double>(data + 6);
    in.width = Take<std::uint16_t>(data + 14);
    in.height = Take<std::uint16_t>(data + 16);
    in.dpi = kMinDpi + Take<std::uint16_t>(data + 18) % (kMaxDpi - kMinDpi + 1);
    in.samples = data + kHeaderBytes;
    in.sampleCount = (size - kHeaderBytes) / 2;
    return in;
}

// The input's samples from a starting index on, over and over, into one
// half buffer of the block.
void FillFromInput(const Input& in, std::size_t firstSample, const SampleBlock& b, std::int16_t* buffer) {
    const std::size_t count = static_cast<std::size_t>(b.scansPerHalf) * b.channelCount;
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t v = 0;
        if (in.sampleCount > 0) {
            const std::size_t at = (firstSample + i) % in.sampleCount;
            v = Take<std::int16_t>(in.samples + 2 * at);
        }
        buffer[i] = v;
    }
}

[[noreturn]] void Fail(const char* what, double a = 0, double b = 0) {
    std::fprintf(stderr, "half_buffer_fuzz: %s (%g, %g)\n", what, a, b);
    std::abort();
}

// Between two pixel coordinates, in either order, to within the slack.
void CheckInside(float v, double first, double last, const char* what, double slack = 0.5) {
    if (!std::isfinite(v)) Fail(what, v);
    const double lo = first < last ? first : last;
    const double hi = first < last ? last : first;
    if (v < lo - slack || v > hi + slack) Fail(what, v, first);
}

void CheckFrame(const PlotFrame& frame, const AppState& state) {
    const PixelRect& area = state.plotRect;
    const double left = area.left, right = area.right - 1, top = area.top, bottom = area.bottom - 1;
    const Axis& x = frame.xAxis;
    const Axis& y = frame.yAxis;
    if (x.pixel.lo != left || x.pixel.hi != right) Fail("time axis off the data area", x.pixel.lo, x.pixel.hi);
    if (y.pixel.lo != bottom || y.pixel.hi != top) Fail("value axis off the data area", y.pixel.lo, y.pixel.hi);
    if (!(y.value.hi > 0) || y.value.lo != -y.value.hi || !std::isfinite(y.value.hi)) {
        Fail("value axis not symmetric", y.value.lo, y.value.hi);
    }

    for (int i = 0; i < state.block.channelCount; ++i) {
        const ChannelTrace& t = frame.traces[i];
        const std::size_t columns = static_cast<std::size_t>(t.columns);
        if (t.meanPoints.size() != columns) Fail("mean points missing", static_cast<double>(t.meanPoints.size()));
        const bool polygons = state.block.decimation > 1;
        if (polygons != !t.envelopePoints.empty() || t.bandPoints.size() != t.envelopePoints.size() ||
            (polygons && t.envelopePoints.size() != 2 * columns)) {
            Fail("polygon arrays do not fit the plan", static_cast<double>(t.envelopePoints.size()));
        }
        for (std::size_t s = 0; s < columns; ++s) {
            CheckInside(t.meanPoints[s].X, left, right, "mean X outside");
            CheckInside(t.meanPoints[s].Y, bottom, top, "mean Y outside");
            if (!polygons) continue;
            const std::size_t k = 2 * columns - 1 - s;
            const PointF& upper = t.envelopePoints[s];
            const PointF& lower = t.envelopePoints[k];
            for (const PointF* p : {&upper, &lower, &t.bandPoints[s], &t.bandPoints[k]}) {
                if (p->X != t.meanPoints[s].X) Fail("polygon point off its column", p->X);
                CheckInside(p->Y, bottom, top, "polygon Y outside");
            }
            // The map is monotonic, so a band inside the envelope in volts
            // is inside it in pixels too, exactly.
            for (const PointF* p : {&t.bandPoints[s], &t.bandPoints[k]}) {
                CheckInside(p->Y, lower.Y, upper.Y, "band outside the envelope", 0.0);
            }
        }
    }
}

void CheckTicks(const PlotFrame& frame, const AppState& state, const PlotLayout& layout) {
    const PixelRect& area = state.plotRect;
    const ValueAxisTicks value = ValueAxisTicksOf(frame.yAxis, area, layout);
    if (value.count != 0 && value.count != kValueTicks) Fail("value tick count", value.count);
    for (int i = 0; i < value.count; ++i) {
        CheckInside(static_cast<float>(value.longRows[i]), area.bottom - 1, area.top, "value tick outside");
        if (value.labels[i].count > kLabelChars) Fail("value label too long", value.labels[i].count);
    }
    const TimeAxisTicks time = TimeAxisTicksOf(frame.xAxis, area, layout, state.block.scansPerHalf,
                                               state.block.actualRate);
    if (time.count < 0 || time.count > kMaxTimeTicks) Fail("time tick count", time.count);
    for (int i = 0; i < time.count; ++i) {
        CheckInside(static_cast<float>(time.columns[i]), area.left, area.right - 1, "time tick outside");
        if (time.labels[i].count > kLabelChars) Fail("time label too long", time.labels[i].count);
    }
}

// The frame takes the shown scans with it where the block found a free
// buffer to go on in; otherwise the block keeps them.
const std::int16_t* ShownSamples(const PlotFrame& frame, const AppState& state) {
    return frame.scans.Empty() ? state.block.Shown() : frame.scans.samples;
}

// The measurements published, taken along the traces' columns where those
// are counted in integers, as those of every shown scan.
void CheckMeasurements(const PlotFrame& frame, const AppState& state) {
    const SampleBlock& b = state.block;
    const bool handedOver = !frame.scans.Empty();
    const std::int16_t* shown = ShownSamples(frame, state);
    if (handedOver && (frame.scans.scanCount != b.scansPerHalf || frame.scans.channelCount != b.channelCount)) {
        Fail("the frame's scans are not the half buffer's", frame.scans.scanCount, frame.scans.channelCount);
    }
    ChannelMeasurements want[kMaxChannels];
    MeasureChannels(shown, b.scansPerHalf, b.channelCount, want);
    for (int j = 0; j < b.channelCount; ++j) {
        const ChannelMeasurements& got = frame.measurements[j];
        const bool same = got.samples == want[j].samples && got.minimum == want[j].minimum &&
                          got.maximum == want[j].maximum && got.sum == want[j].sum &&
                          got.sumOfSquares == want[j].sumOfSquares;
        const Crossings* wantCrossings[] = {&want[j].rising, &want[j].falling};
        const Crossings* gotCrossings[] = {&got.rising, &got.falling};
        bool sameCrossings = true;
        for (int d = 0; d < 2; ++d) {
            sameCrossings = sameCrossings && gotCrossings[d]->count == wantCrossings[d]->count &&
                            gotCrossings[d]->first == wantCrossings[d]->first &&
                            gotCrossings[d]->last == wantCrossings[d]->last &&
                            gotCrossings[d]->shortest == wantCrossings[d]->shortest &&
                            gotCrossings[d]->longest == wantCrossings[d]->longest;
        }
        if (!same || !sameCrossings) Fail("measurements differ from those of the shown scans", j);
    }
}

struct Spectrum {
    SpectrumPlan plan;
    SpectrumAverage average;
    SpectrumSpan span;
};

// Made once a run, as the view makes it when it is chosen.
void PrepareSpectrum(Spectrum& spectrum, const Input& in, const AppState& state) {
    if ((in.mask >> 17 & 1u) == 0) return;
    const SampleBlock& b = state.block;
    const auto window = static_cast<SpectrumWindow>(in.mask >> 12 & 0x3u);
    spectrum.span = ChooseSpectrumSpan(b.scansPerHalf, -1);
    if (spectrum.span.length == 0) return;
    if (!MakeSpectrumPlan(spectrum.plan, spectrum.span.length, window)) Fail("no plan for a fast length");
    PrepareSpectrumAverage(spectrum.average, b.channelCount, BinCount(spectrum.plan),
                           kSpectrumAveragingChoices[in.mask >> 14 & 0x3u], (in.mask >> 16 & 1u) != 0);
}

void CheckSpectrum(Spectrum& spectrum, const PlotFrame& frame, const AppState& state) {
    if (spectrum.span.length == 0) return;
    const SampleBlock& b = state.block;
    const std::int16_t* first = ShownSamples(frame, state) + static_cast<std::size_t>(spectrum.span.first) * b.channelCount;
    TransformSpectrumPicture(spectrum.plan, spectrum.average, first, b.channelCount, b.voltsPerCount);

    // No bin holds more than every count at full scale with the window's
    // weights all of one sign: 2 (full scale x sum |w| / sum w)^2.
    double absolute = 0.0, sum = 0.0;
    for (float w : spectrum.plan.weights) absolute += std::fabs(w), sum += w;
    float highestPeak = kSpectrumLowestDbv;
    float lowestNoise = 0.0f;
    SpectrumFigures figures[kMaxChannels];
    for (int j = 0; j < b.channelCount; ++j) {
        const double fullScale = 32768.0 * b.voltsPerCount[j];
        const double bound = 10.0 * std::log10(2.0 * std::pow(fullScale * absolute / sum, 2.0)) + 0.01;
        const float* power = ShownPower(spectrum.average, j);
        for (std::int32_t k = 0; k < BinCount(spectrum.plan); ++k) {
            const float dbv = PowerToDbv(power[k]);
            if (!std::isfinite(dbv) || dbv < kSpectrumLowestDbv || dbv > bound) Fail("spectrum level", dbv, k);
        }
        figures[j] = FiguresOf(power, spectrum.plan.length, frame.plan.actualRate, spectrum.plan.window,
                               2.0 * fullScale);
        const SpectrumFigures& f = figures[j];
        if (!std::isfinite(f.noiseFloorDbv) || f.noiseFloorDbv < kSpectrumLowestDbv || f.noiseFloorDbv > bound) {
            Fail("noise floor", f.noiseFloorDbv);
        }
        lowestNoise = j == 0 ? f.noiseFloorDbv : std::fmin(lowestNoise, f.noiseFloorDbv);
        if (!f.found) continue;
        if (!(f.peakHz >= 0.0 && f.peakHz <= frame.plan.actualRate / 2)) Fail("peak frequency", f.peakHz, frame.plan.actualRate);
        for (double figure : {static_cast<double>(f.peakDbv), f.thdDb, f.snrDb, f.sinadDb, f.enobBits}) {
            if (!std::isfinite(figure)) Fail("a figure not finite", figure, j);
        }
        if (f.peakDbv > bound) Fail("peak level", f.peakDbv, bound);
        highestPeak = std::fmax(highestPeak, f.peakDbv);
    }
    // From the lowest level a bin reads to 10 dB above the highest a signal
    // of the range makes: at most 240 dB, in twelve steps of 20.
    const LevelScale span = LevelSpanOf(lowestNoise, highestPeak);
    const double steps = (span.topDb - span.floorDb) / span.stepDb;
    if (!(span.floorDb >= kSpectrumLowestDbv && steps >= 1.0 && steps <= 12.0 && steps == std::floor(steps))) {
        Fail("level axis", span.floorDb, span.topDb);
    }
    for (int j = 0; j < b.channelCount; ++j) {
        if (figures[j].found && figures[j].peakDbv > span.topDb) Fail("peak above the level axis", figures[j].peakDbv);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) return -1;
    const Input in = Decode(data, size);

    const PlotLayout layout = PlotLayoutFor(in.dpi);
    Acquisition run(DataAreaOf(in.width, in.height, layout));
    AppState& state = *run.state;
    // The plot control is laid out from the dialog's template and is far
    // larger than this; a data area under two pixels has no span to map onto.
    if (state.plotRect.right - state.plotRect.left < 2 || state.plotRect.bottom - state.plotRect.top < 2) {
        return -1;
    }
    // As a start: no channel selected means no acquisition.
    if ((in.mask & 0xFu) == 0) return 0;
    if (!run.Start(in.mask, in.rate, in.rangeCode)) Fail("preparation failed", run.readCount);
    const int span = static_cast<int>(in.mask >> 8 & 0xFu) - 1;
    if (span >= 0 && span < kFixedSpanCount) ChooseScale(state.scale, ValueScale{ScaleChoice::Fixed, span, 0.0f});

    PlotFrame frame;
    Spectrum spectrum;
    PrepareSpectrum(spectrum, in, state);
    for (int half = 0; half < 2; ++half) {
        // The second half buffer starts one sample on, so each entry sees
        // its neighbour's samples and the axes may grow or shrink.
        const std::size_t firstSample = static_cast<std::size_t>(half);
        const bool published = run.Deliver([&](I16* buffer) {
            FillFromInput(in, firstSample, state.block, buffer);
            return I16{0};
        });
        if (!published) Fail("the open gate refused a half buffer");
        if (half == 0 && !run.wholePlot) Fail("the first half buffer kept the axes");
        TakeFrame(state.exchange, frame);
        CheckFrame(frame, state);
        CheckTicks(frame, state, layout);
        CheckMeasurements(frame, state);
        CheckSpectrum(spectrum, frame, state);
    }

    run.Stop();
    if (state.block.data != nullptr || state.block.channelCount != 0) Fail("stop left the acquisition");
    return 0;
}
