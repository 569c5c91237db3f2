// The device thread, a painting thread, a stopping-and-starting thread, a
// thread that changes the trigger's settings and one that resizes the plot,
// on one record at full speed. Meant to run clean under ThreadSanitizer; it
// also checks that every frame a paint takes is whole and mapped to one
// data area, and whole again once the paint maps it to the area of the
// moment, that its scans are those of its half buffer and stay as they were
// while a held frame keeps them, and that a closed gate keeps the
// processing out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "acquisition_fixture.h"
#include "plot/frame_refit.h"

namespace {

// Runs at least this long and until every thread has done enough, within a
// generous bound for slow sanitizer builds.
constexpr auto kRunTime = std::chrono::seconds(3);
constexpr auto kRunTimeBound = std::chrono::seconds(60);
constexpr std::uint64_t kEnough = 20;

// In half buffer n every sample of list entry j is +-kLevels[n % 6].counts
// (negative for odd j), and that level alone sets the value axis to +-bound.
// A paint can therefore tell from a frame's value axis which rows its points
// must lie on: points of another half buffer would lie elsewhere.
struct Level {
    std::int16_t counts;
    float bound;
};
constexpr Level kLevels[] = {{0, 0.002f}, {100, 0.05f}, {1000, 0.5f},
                             {3277, 2.0f}, {10000, 5.0f}, {30000, 10.0f}};
constexpr double kRates[] = {1000, 20000, 20480, 100000, 500000, 2000000};
const float kVoltsPerCount = VoltsPerCountFor(kRangeBipolar10V);
// The plot's data area as the window is resized: the opening size, half as
// large again, maximised.
constexpr PixelRect kAreas[] = {kDataArea500x300, {44, 8, 740, 426}, {44, 8, 1870, 980}};

std::atomic<std::uint64_t> transfers{0};

// The device thread's next half buffer, with the next level.
bool DeliverTheNextLevel(Acquisition& run) {
    return run.Deliver([&run](I16* buffer) {
        const std::uint64_t n = transfers.fetch_add(1, std::memory_order_relaxed);
        const std::int16_t counts = kLevels[n % std::size(kLevels)].counts;
        FillScans(run.state->block, buffer,
                  [counts](std::int32_t, int j) { return static_cast<std::int16_t>(j % 2 ? -counts : counts); });
        return I16{0};
    });
}

// Levels between those of kLevels, so that the steps from one half buffer to
// the next trigger, and the extremes; every source, edge and mode.
TriggerSettings SettingsNumber(std::uint64_t n) {
    constexpr std::int32_t kTriggerLevels[] = {-32768, -2000, 50, 500, 2000, 20000, 32767};
    TriggerSettings settings;
    settings.source = static_cast<int>(n % 5) - 1;  // off, CH0 to CH3
    settings.edge = n / 5 % 2 ? TriggerEdge::Falling : TriggerEdge::Rising;
    settings.mode = static_cast<TriggerMode>(n / 10 % 3);
    settings.levelVolts = kTriggerLevels[n / 30 % std::size(kTriggerLevels)] * double(kVoltsPerCount);
    return settings;
}

struct Findings {
    std::atomic<int> problems{0};
    std::mutex lock;
    std::string first;

    void Report(const std::string& what) {
        if (problems.fetch_add(1) == 0) {
            std::lock_guard<std::mutex> hold(lock);
            first = what;
        }
    }
};

// Checks one frame: the data area, the symmetric value axis, and every
// point of every trace on its column and on its level's row. A triggered
// picture begins in the previous half buffer, so its points may lie on the
// rows of two levels; its columns never straddle the two, and its mark lies
// at a tenth of the columns.
void CheckFrame(const PlotFrame& frame, const PixelRect& plotRect, Findings& findings,
                std::atomic<std::uint64_t>& framesWithPoints) {
    const Axis& x = frame.xAxis;
    const Axis& y = frame.yAxis;
    const Level* level = nullptr;
    for (const Level& l : kLevels) {
        if (y.value.hi == l.bound) level = &l;
    }
    bool anyPoints = false;
    for (int i = 0; i < kMaxChannels; ++i) {
        const ChannelTrace& t = frame.traces[i];
        if (t.meanPoints.empty()) continue;
        anyPoints = true;
        if (!level || y.value.lo != -y.value.hi) return findings.Report("value axis off the levels");
        if (x.pixel.lo != plotRect.left || x.pixel.hi != plotRect.right - 1 ||
            y.pixel.lo != plotRect.bottom - 1 || y.pixel.hi != plotRect.top) {
            return findings.Report("pixel ranges off the data area");
        }
        const auto columns = static_cast<std::size_t>(t.columns);
        if (t.meanPoints.size() != columns || x.value.hi != t.columns - 1 ||
            (!t.envelopePoints.empty() && t.envelopePoints.size() != 2 * columns) ||
            t.bandPoints.size() != t.envelopePoints.size()) {
            return findings.Report("arrays and time axis disagree on the columns");
        }
        if (frame.mark.shown && frame.mark.column != t.columns / 10) {
            return findings.Report("trigger mark off its column");
        }
        const int sign = i % 2 ? -1 : 1;
        const auto rowOf = [&](const Level& l) { return static_cast<float>(y.Map(sign * l.counts * kVoltsPerCount)); };
        const auto onALevel = [&](float rowY) {
            if (rowY == rowOf(*level)) return true;
            if (!frame.mark.shown) return false;
            for (const Level& l : kLevels) {
                if (l.bound <= level->bound && rowY == rowOf(l)) return true;
            }
            return false;
        };
        for (std::size_t s = 0; s < columns; ++s) {
            const float column = static_cast<float>(x.Map(static_cast<float>(s)));
            const float row = t.meanPoints[s].Y;
            if (t.meanPoints[s].X != column || !onALevel(row)) {
                return findings.Report("mean point off its column or level");
            }
            if (t.envelopePoints.empty()) continue;
            const std::size_t k = 2 * columns - 1 - s;
            for (const PointF* p : {&t.envelopePoints[s], &t.envelopePoints[k], &t.bandPoints[s],
                                    &t.bandPoints[k]}) {
                if (p->X != column || p->Y != row) return findings.Report("polygon point off");
            }
        }
    }
    if (anyPoints) ++framesWithPoints;
}

// The frame's scans belong to its half buffer: every count lies within the
// extremes that its measurements took of the same scans.
bool ScansMatchMeasurements(const PlotFrame& frame, Findings& findings) {
    const ShownScans& scans = frame.scans;
    if (scans.Empty()) return false;
    if (scans.scanCount != frame.plan.scansPerHalf || scans.channelCount != frame.plan.channelCount) {
        findings.Report("scans and plan disagree");
        return false;
    }
    for (std::int32_t s = 0; s < scans.scanCount; s += 7) {
        for (int j = 0; j < scans.channelCount; ++j) {
            const std::int16_t c = scans.At(s, j);
            if (c < frame.measurements[j].minimum || c > frame.measurements[j].maximum) {
                findings.Report("scans of another half buffer");
                return false;
            }
        }
    }
    return true;
}

std::uint64_t Checksum(const ShownScans& scans) {
    std::uint64_t sum = 0;
    for (std::int32_t i = 0; i < scans.scanCount * scans.channelCount; ++i) {
        sum = sum * 31 + static_cast<std::uint16_t>(scans.samples[i]);
    }
    return sum;
}

// The data area that a frame's axes map to, among kAreas; null for none.
const PixelRect* AreaOf(const PlotFrame& frame) {
    for (const PixelRect& area : kAreas) {
        if (!MappedElsewhere(frame, area)) return &area;
    }
    return nullptr;
}

TEST(CoreStress, DeliveringPaintingRestartingAndResizingTogether) {
    Acquisition run(kAreas[0]);
    AppState* state = run.state.get();

    std::atomic<bool> done{false};
    Findings findings;
    std::atomic<std::uint64_t> processed{0}, painted{0}, framesWithPoints{0}, restarts{0};
    std::atomic<std::uint64_t> settingsWritten{0}, triggeredFrames{0}, framesWithScans{0};
    std::atomic<std::uint64_t> resizes{0}, refitFrames{0};
    // The dialog's data area of the moment, which its paints map to.
    std::atomic<int> shownArea{0};

    // A real module leaves time between half buffers. Here the device
    // thread stands back while the stopping thread waits for the gate,
    // since an unfair mutex would otherwise let it take the gate again
    // and again and starve Stop on busy cores.
    std::atomic<bool> gateWanted{false};
    const auto withTheGate = [&](void (*change)(FrameExchange&)) {
        gateWanted = true;
        change(state->exchange);
        gateWanted = false;
    };

    std::thread device([&] {
        while (!done.load()) {
            if (gateWanted.load()) {
                std::this_thread::yield();
                continue;
            }
            if (DeliverTheNextLevel(run)) ++processed;
        }
    });

    std::thread painter([&] {
        PlotFrame frame;
        // A picture held for a hundred paints keeps its scans unchanged.
        PlotFrame held;
        std::uint64_t heldSum = 0;
        std::atomic<std::uint64_t> refitWithPoints{0};
        while (!done.load()) {
            const PixelRect& area = kAreas[shownArea.load()];
            TakeFrame(state->exchange, frame);
            // A frame with points off every area is reported as off this one.
            const PixelRect* mappedTo = AreaOf(frame);
            CheckFrame(frame, mappedTo != nullptr ? *mappedTo : area, findings, framesWithPoints);
            if (!frame.scans.Empty() && MappedElsewhere(frame, area)) {
                RefitFrame(frame, area);
                CheckFrame(frame, area, findings, refitWithPoints);
                ++refitFrames;
            }
            if (ScansMatchMeasurements(frame, findings)) ++framesWithScans;
            if (frame.mark.shown) ++triggeredFrames;
            if (++painted % 100 == 0) {
                if (Checksum(held.scans) != heldSum) findings.Report("a held frame's scans changed");
                TakeFrame(state->exchange, held);
                heldSum = Checksum(held.scans);
            }
        }
    });

    // The dialog thread's menu: a new setting every few half buffers' worth
    // of processing.
    std::thread settings([&] {
        for (std::uint64_t n = 0; !done.load(); ++n) {
            WriteTriggerSettings(state->trigger, SettingsNumber(n));
            // The scale's hand-over too, with Auto, whose rows the checks know.
            ChooseScale(state->scale, ValueScale{});
            ++settingsWritten;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    // The dialog's resizes, each handed to the processing.
    std::thread resizer([&] {
        for (std::uint64_t n = 0; !done.load(); ++n) {
            const int next = static_cast<int>(n % std::size(kAreas));
            shownArea = next;
            SetPlotArea(state->exchange, kAreas[next]);
            ++resizes;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });

    std::thread control([&] {
        for (std::uint64_t cycle = 0; !done.load(); ++cycle) {
            withTheGate(CloseGate);
            // With the gate closed nothing may get through any more.
            const std::uint64_t seen = transfers.load();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            if (transfers.load() != seen) findings.Report("a half buffer passed the closed gate");

            ReleaseAcquisition(*state);
            if (!run.Prepare(1 + cycle % 15, kRates[cycle % std::size(kRates)])) {
                findings.Report("preparation failed");
            }
            withTheGate(OpenGate);
            ++restarts;
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + cycle % 7));
        }
    });

    const auto begin = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto elapsed = std::chrono::steady_clock::now() - begin;
        const bool enough = processed >= kEnough && framesWithPoints >= kEnough && restarts >= kEnough &&
                            triggeredFrames >= kEnough && framesWithScans >= kEnough && resizes >= kEnough &&
                            refitFrames >= kEnough;
        if ((elapsed >= kRunTime && enough) || elapsed >= kRunTimeBound) break;
    }
    done = true;
    device.join();
    painter.join();
    control.join();
    settings.join();
    resizer.join();
    run.Stop();

    EXPECT_EQ(0, findings.problems.load()) << findings.first;
    EXPECT_GE(processed, kEnough);
    EXPECT_GE(framesWithPoints, kEnough);
    EXPECT_GE(restarts, kEnough);
    EXPECT_GE(triggeredFrames, kEnough);
    EXPECT_GE(framesWithScans, kEnough);
    EXPECT_GE(resizes, kEnough);
    EXPECT_GE(refitFrames, kEnough);
    std::printf("%llu half buffers, %llu paints (%llu with points, %llu triggered, %llu mapped again), "
                "%llu restarts, %llu trigger settings, %llu resizes\n",
                static_cast<unsigned long long>(processed.load()),
                static_cast<unsigned long long>(painted.load()),
                static_cast<unsigned long long>(framesWithPoints.load()),
                static_cast<unsigned long long>(triggeredFrames.load()),
                static_cast<unsigned long long>(refitFrames.load()),
                static_cast<unsigned long long>(restarts.load()),
                static_cast<unsigned long long>(settingsWritten.load()),
                static_cast<unsigned long long>(resizes.load()));
}

}  // namespace
