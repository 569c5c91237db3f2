/*
 * Drives SimulatedLibrary through the calls a program makes: register, set double-buffer mode, add
 * a callback, start, transfer each half buffer, clear. Once started, the library calls CallBack
 * from its own thread, which runs whatever onHalf holds; the test thread meanwhile polls with
 * WaitFor, or sleeps, and then reads the counters out of the report text. What both threads touch
 * is therefore atomic or under a mutex, and a run has to be ended before onHalf or the variables
 * it captures go away. Two tests use SignalGenerator directly, without thread or clock, to check
 * sample values.
 */
#include "simulated_library.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sim_errors.h"

namespace {

using Clock = std::chrono::steady_clock;

// The callback takes no arguments, so the library and what the test wants
// the callback to do are reached through these.
SimulatedLibrary* library = nullptr;
// Read on the acquisition thread without a lock, so it may be changed only while no run can call
// back: before a start, or after the run has ended.
std::function<void()> onHalf;

// An empty onHalf makes the notification do nothing, which leaves the half buffer untaken.
void DASK_CALL CallBack() {
    if (onHalf) onHalf();
}

// The global pointer does not own the simulator. It stays valid when the unique_ptr is moved,
// since the object itself stays put, and it refers to the one made last.
std::unique_ptr<SimulatedLibrary> Make(const char* text) {
    auto made = std::make_unique<SimulatedLibrary>(ReadSimConfig(text));
    library = made.get();
    return made;
}

// A registered card with double-buffer mode on and the callback added.
struct Card {
    std::unique_ptr<SimulatedLibrary> sim;
    U16 handle = 0;

    explicit Card(const char* text = "") : sim(Make(text)) {
        // The text given to a Card must leave module 8:0 in place, as the default does; otherwise
        // this registration fails.
        const I16 h = sim->RegisterCard(8, 0);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function, which a
        // constructor does not allow.
        EXPECT_GE(h, 0);
        handle = static_cast<U16>(h);
        EXPECT_EQ(sim->DblBufferMode(handle, 1), 0);
        EXPECT_EQ(sim->EventCallBack(handle, 1, 1, CallBack), 0);
    }
    // Runs before the members are destroyed, so the simulator still exists here. A second clear
    // after an explicit Stop does no harm.
    ~Card() { Stop(); }

    // Before the test's own locals that the callback uses go away.
    void Stop() {
        U32 count = 0;
        // The clear waits for a callback in progress, so onHalf is emptied only when no thread is
        // inside it. The other order would destroy a function that may be running.
        sim->AsyncClear(handle, &count);
        onHalf = nullptr;
    }

    // readCount counts values over both halves, not scans: 512 with one channel is 256 scans a
    // half, and with two channels 128. Both lists need the same length, since only that of
    // channels is passed on. The final 2 asks for an asynchronous read; the simulator refuses 1.
    I16 Start(std::vector<U16> channels, std::vector<U16> ranges, U32 readCount, double rate) {
        return sim->ContReadMultiChannels(handle, static_cast<U16>(channels.size()), channels.data(),
                                          ranges.data(), nullptr, readCount, rate, 2);
    }
    // Returns the library's code and hands back the stopped flag separately, because a run can
    // stop with an error or with 0.
    I16 Check(BOOLEAN& stopped) {
        U32 count = 0;
        return sim->AsyncCheck(handle, &stopped, &count);
    }
};

// Waits, boundedly, for a condition that the acquisition thread brings about.
bool WaitFor(const std::function<bool()>& condition, double seconds = 5.0) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Finds a key at the start of a line only; the newline put in front lets the first line match as
// well. With "starts" found at 0, the value begins at 0 + 6 + 2 = 8, past the newline and the
// equals sign. A key that is not there gives "?".
std::string ReportValue(const SimulatedLibrary& sim, const std::string& key) {
    const std::string text = "\n" + sim.Report();
    const auto at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "?";
    const auto from = at + key.size() + 2;
    // On a last line without a newline, find gives npos and the length becomes huge, which substr
    // cuts to the end of the text.
    return text.substr(from, text.find('\n', from) - from);
}

}  // namespace

TEST(SimulatedLibrary, ScanReportsEveryModuleButFillsOnlyTheTablesRows) {
    std::string modules = "modules=8:0,4:1";
    // Adds cards 2 to 69, which makes 70 modules in all, each with a card ID equal to its
    // position, so that a row can be checked against its own index.
    for (int card = 2; card < 70; ++card) modules += ",8:" + std::to_string(card);
    auto sim = Make(modules.c_str());
    U16 count = 0;
    DeviceEntry rows[kDeviceTableRows + 1];
    // A guard row behind the table: it keeps its pattern only if the scan stops at
    // kDeviceTableRows, although it counts more modules.
    rows[kDeviceTableRows] = {0xAAAA, 0xAAAA};
    EXPECT_EQ(sim->DeviceScan(&count, rows), 0);
    EXPECT_EQ(count, 70);
    EXPECT_EQ(rows[1].moduleType, 4);
    EXPECT_EQ(rows[kDeviceTableRows - 1].cardId, kDeviceTableRows - 1);
    EXPECT_EQ(rows[kDeviceTableRows].cardId, 0xAAAA);
}

TEST(SimulatedLibrary, RegistrationReturnsTheModulesPositionAsHandle) {
    auto sim = Make("modules=4:1,8:3");
    EXPECT_EQ(sim->RegisterCard(8, 3), 1);
    EXPECT_EQ(sim->ChannelConfig(1, 4, 4, 4, 4), 0);
    EXPECT_EQ(sim->ChannelConfig(3, 4, 4, 4, 4), kSimUnknownCard);  // the card ID is no handle
    EXPECT_EQ(sim->ReleaseCard(1), 0);
    // The report names the registered card by its card ID, 3, and not by its handle, 1.
    EXPECT_EQ(ReportValue(*sim, "registered"), "3");
    EXPECT_EQ(ReportValue(*sim, "released"), "1");
}

TEST(SimulatedLibrary, BadConfigurationFailsTheScan) {
    // Making the simulator with bad text succeeds; the error is kept and comes out as the result
    // of the scan.
    auto sim = Make("modules=8:0;bogus=1");
    U16 count = 0;
    DeviceEntry rows[8];
    EXPECT_EQ(sim->DeviceScan(&count, rows), kSimBadConfiguration);
    EXPECT_NE(ReportValue(*sim, "config_error").find("bogus"), std::string::npos);
}

// The rows share one idle card and run in order, so a refused call must leave the card as it was
// for the next row. The count of starts after the loop confirms that none of them began a run.
TEST(SimulatedLibrary, InvalidArgumentsAndCallsOutOfOrderReturnTheirCodes) {
    Card card;
    SimulatedLibrary& sim = *card.sim;
    const U16 h = card.handle;
    // Each bad list differs from a good one in a single value, so that a row can fail for one
    // reason only. In the same way 510 values suit five channels, being 51 scans a half, while 514
    // values for two channels would make 128.5 scans a half.
    U16 channel[] = {0}, badChannel[] = {4}, badRange[] = {2}, zeroRange[] = {0}, range[] = {1};
    U16 two[] = {0, 1}, twoRanges[] = {1, 1};
    I16 data[512];
    U32 count = 0;
    BOOLEAN stopped = 0;
    F64 rate = 0;
    struct Row {
        const char* desc;
        std::function<I16()> call;
        I16 expected;
    } rows[] = {
        {"unknown card ID", [&] { return sim.RegisterCard(8, 5); }, kSimNoSuchModule},
        {"other module type", [&] { return sim.RegisterCard(4, 0); }, kSimNoSuchModule},
        {"second registration", [&] { return sim.RegisterCard(8, 0); }, kSimBusy},
        {"release unknown card", [&] { return sim.ReleaseCard(h + 1); }, kSimUnknownCard},
        {"configure unknown card", [&] { return sim.ChannelConfig(h + 1, 4, 4, 4, 4); }, kSimUnknownCard},
        {"trigger unknown card", [&] { return sim.TriggerConfig(h + 7, 1, 0, 896, 0, 0, 0, 0); }, kSimUnknownCard},
        {"rate into null", [&] { return sim.GetActualRate(h, 20000, nullptr); }, kSimNullPointer},
        {"rate of unknown card", [&] { return sim.GetActualRate(h + 1, 20000, &rate); }, kSimUnknownCard},
        {"other event", [&] { return sim.EventCallBack(h, 1, 2, CallBack); }, kSimBadArgument},
        {"other mode", [&] { return sim.EventCallBack(h, 7, 1, CallBack); }, kSimBadArgument},
        {"null callback", [&] { return sim.EventCallBack(h, 1, 1, nullptr); }, kSimNullPointer},
        {"no channel", [&] { return sim.ContReadMultiChannels(h, 0, channel, range, nullptr, 512, 20000, 2); }, kSimBadChannel},
        {"five channels", [&] { return sim.ContReadMultiChannels(h, 5, channel, range, nullptr, 510, 20000, 2); }, kSimBadChannel},
        {"channel 4", [&] { return sim.ContReadMultiChannels(h, 1, badChannel, range, nullptr, 512, 20000, 2); }, kSimBadChannel},
        {"range code 2", [&] { return sim.ContReadMultiChannels(h, 1, channel, badRange, nullptr, 512, 20000, 2); }, kSimBadRange},
        {"range code 0", [&] { return sim.ContReadMultiChannels(h, 1, channel, zeroRange, nullptr, 512, 20000, 2); }, kSimBadRange},
        {"null channel list", [&] { return sim.ContReadMultiChannels(h, 1, nullptr, range, nullptr, 512, 20000, 2); }, kSimNullPointer},
        {"read count 0", [&] { return sim.ContReadMultiChannels(h, 1, channel, range, nullptr, 0, 20000, 2); }, kSimBadReadCount},
        {"half of a scan", [&] { return sim.ContReadMultiChannels(h, 2, two, twoRanges, nullptr, 514, 20000, 2); }, kSimBadReadCount},
        {"odd read count", [&] { return sim.ContReadMultiChannels(h, 1, channel, range, nullptr, 511, 20000, 2); }, kSimBadReadCount},
        {"huge read count", [&] { return sim.ContReadMultiChannels(h, 1, channel, range, nullptr, 1u << 25, 20000, 2); }, kSimBadReadCount},
        {"rate 0", [&] { return sim.ContReadMultiChannels(h, 1, channel, range, nullptr, 512, 0, 2); }, kSimBadRate},
        {"rate NaN", [&] { return sim.ContReadMultiChannels(h, 1, channel, range, nullptr, 512, NAN, 2); }, kSimBadRate},
        {"synchronous read", [&] { return sim.ContReadMultiChannels(h, 1, channel, range, nullptr, 512, 20000, 1); }, kSimBadArgument},
        {"start on unknown card", [&] { return sim.ContReadMultiChannels(h + 1, 1, channel, range, nullptr, 512, 20000, 2); }, kSimUnknownCard},
        {"transfer with nothing running", [&] { return sim.DblBufferTransfer(h, data); }, kSimOutOfOrder},
        {"transfer into null", [&] { return sim.DblBufferTransfer(h, nullptr); }, kSimNullPointer},
        {"clear into null", [&] { return sim.AsyncClear(h, nullptr); }, kSimNullPointer},
        {"check into null", [&] { return sim.AsyncCheck(h, nullptr, &count); }, kSimNullPointer},
        {"check unknown card", [&] { return sim.AsyncCheck(h + 1, &stopped, &count); }, kSimUnknownCard},
        {"scan into null", [&] { return sim.DeviceScan(nullptr, nullptr); }, kSimNullPointer},
        {"double buffer off, then start", [&] {
             // The mode is put back before returning, since the starts after the table need it on.
             sim.DblBufferMode(h, 0);
             const I16 r = sim.ContReadMultiChannels(h, 1, channel, range, nullptr, 512, 20000, 2);
             sim.DblBufferMode(h, 1);
             return r;
         }, kSimOutOfOrder},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(row.call(), row.expected);
    }
    EXPECT_EQ(ReportValue(sim, "starts"), "0");

    // While an acquisition is active it cannot be started or reconfigured.
    ASSERT_EQ(card.Start({0}, {1}, 512, 20000), 0);
    EXPECT_EQ(card.Start({0}, {1}, 512, 20000), kSimBusy);
    EXPECT_EQ(sim.ChannelConfig(h, 4, 4, 4, 4), kSimBusy);
    EXPECT_EQ(sim.DblBufferMode(h, 1), kSimBusy);
    // The clear makes the card idle again, which is why the same configuration call now succeeds.
    EXPECT_EQ(sim.AsyncClear(h, &count), 0);
    EXPECT_EQ(sim.ChannelConfig(h, 4, 4, 4, 4), 0);
}

TEST(SimulatedLibrary, InjectedCodesReplaceTheOperationsResult) {
    Card card("fail=UD_AI_Trigger_Config:-201;fail=UD_AI_ContReadMultiChannels:-17;"
              "fail=UD_AI_AsyncClear:-3;fail=UD_GetActualRate:-9");
    SimulatedLibrary& sim = *card.sim;
    EXPECT_EQ(sim.ChannelConfig(card.handle, 4, 4, 4, 4), 0);
    EXPECT_EQ(sim.TriggerConfig(card.handle, 1, 0, 896, 0, 0, 0, 0), -201);
    // A value that the call would not produce, to show that a failing call leaves the output
    // alone.
    F64 rate = 123;
    EXPECT_EQ(sim.GetActualRate(card.handle, 20000, &rate), -9);
    EXPECT_EQ(rate, 123);  // nothing written
    // The injected code takes the place of the start itself: no run begins, so the count of starts
    // stays 0.
    EXPECT_EQ(card.Start({0}, {1}, 512, 20000), -17);
    EXPECT_EQ(ReportValue(sim, "starts"), "0");
    U32 count = 0;
    EXPECT_EQ(sim.AsyncClear(card.handle, &count), -3);  // and still cleared
    EXPECT_EQ(ReportValue(sim, "clears"), "1");
}

TEST(SimulatedLibrary, AFaultOfSomeCallsAnswersThoseAndThenGoesAway) {
    Card card("fail=UD_AI_Channel_Config:-101:2;fail=UD_AI_AsyncClear:-3:1;"
              "fail=UD_AI_ContReadMultiChannels:-17:0");
    SimulatedLibrary& sim = *card.sim;
    // The count of 2 is used up by the first two calls, and from the third on the operation gives
    // its own result.
    EXPECT_EQ(sim.ChannelConfig(card.handle, 4, 4, 4, 4), -101);
    EXPECT_EQ(sim.ChannelConfig(card.handle, 4, 4, 4, 4), -101);
    EXPECT_EQ(sim.ChannelConfig(card.handle, 4, 4, 4, 4), 0);
    EXPECT_EQ(sim.ChannelConfig(card.handle, 4, 4, 4, 4), 0);
    EXPECT_EQ(card.Start({0}, {1}, 512, 20000), 0);  // a fault of no calls never answers
    U32 count = 0;
    EXPECT_EQ(sim.AsyncClear(card.handle, &count), -3);
    EXPECT_EQ(sim.AsyncClear(card.handle, &count), 0);
}

TEST(SimulatedLibrary, HalvesAreScanMajorAtEachEntrysRangeAndContinueAcrossHalves) {
    // Entry 0 is CH1, a clean sine at +-2 V; entry 1 is CH3, a level at +-10 V.
    const double rate = 40e6 / 400;  // 100,000 Sa/s, a rate the clock grants exactly
    const double frequency = 437.0;
    Card card("ch1=sine,437,1.5,0,0;ch3=dc,0,0,-2.5,0");
    // At 100,000 Sa/s a half lasts 20.48 ms, in which 437 Hz makes about 8.95 cycles. As that is
    // not a whole number, a sine that began afresh with each half would jump at the boundary and
    // fail the comparison below.
    const int scansPerHalf = 2048;
    std::vector<I16> received;
    std::mutex hold;
    onHalf = [&] {
        std::vector<I16> half(scansPerHalf * 2);
        // A fatal assertion in here leaves only the lambda, not the test; the wait below would
        // then run out.
        ASSERT_EQ(library->DblBufferTransfer(card.handle, half.data()), 0);
        std::lock_guard<std::mutex> lock(hold);
        received.insert(received.end(), half.begin(), half.end());
    };
    // Two entries times two halves makes 8,192 values, so each callback takes 4,096.
    ASSERT_EQ(card.Start({1, 3}, {23, 1}, scansPerHalf * 2 * 2, rate), 0);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(hold);
        return received.size() >= 4u * scansPerHalf * 2;
    }));
    // Ends the run before received is read without its lock, and while the mutex that the callback
    // uses still exists.
    card.Stop();

    const double pi = std::acos(-1.0);
    for (int s = 0; s < 4 * scansPerHalf; ++s) {
        // Range code 23 spans +-2 V, so a volt is 32768 / 2 = 16384 codes; code 1 spans +-10 V,
        // 3276.8 codes a volt. The level of -2.5 V thus becomes -8192. The scan index runs on
        // through all four halves.
        const double expected = 1.5 * 16384 * std::sin(2 * pi * frequency * s / rate);
        ASSERT_NEAR(received[2 * s], expected, 1.0) << "scan " << s;
        ASSERT_EQ(received[2 * s + 1], std::lround(-2.5 * 3276.8)) << "scan " << s;
    }
}

TEST(SimulatedLibrary, SignalsClipAtFullScaleAndCarryTheirNoise) {
    const ChannelSignal signals[4] = {
        {Shape::Dc, 0, 0, 2.5, 0},
        {Shape::Dc, 0, 0, -2.5, 0},
        {Shape::Dc, 0, 0, 0.0, 0.1},
        {Shape::Square, 10, 9.99, 0, 0},
    };
    const U16 channels[4] = {0, 1, 2, 3};
    const U16 ranges[4] = {23, 23, 1, 1};
    // At +-2 V, 2.5 V would be 40,960 codes, beyond what 16 bits hold, so both levels must stop at
    // the end of the range instead of wrapping round to the other sign.
    SignalGenerator generator(signals, 4, channels, ranges, 1000.0);
    std::vector<I16> out(4 * 1000);
    generator.Fill(out.data(), 1000);
    double sumSq = 0;
    for (int s = 0; s < 1000; ++s) {
        ASSERT_EQ(out[4 * s], 32767);
        ASSERT_EQ(out[4 * s + 1], -32768);
        sumSq += double(out[4 * s + 2]) * out[4 * s + 2];
        ASSERT_EQ(std::abs(out[4 * s + 3]), 32735) << s;  // 9.99 V of +-10 V, no clipping
    }
    // For a signal around zero the root mean square is the noise itself, here about 328 codes. A
    // thousand samples only estimate it, hence the tolerance of a tenth.
    EXPECT_NEAR(std::sqrt(sumSq / 1000), 0.1 * 3276.8, 0.1 * 3276.8 * 0.1);
}

TEST(SimulatedLibrary, AHarmonicKeepsInStepWithItsFundamentalAcrossFills) {
    // A 1 kHz sine at 2 V with 10 mV of its third harmonic, and a square
    // wave with its fifth, filled in pieces as the halves fill.
    const ChannelSignal signals[4] = {
        {Shape::Sine, 1000, 1.0, 0.1, 0, 3, 0.01},
        {Shape::Square, 250, 1.0, 0, 0, 5, -0.2},
        {Shape::Dc, 0, 0, 0.5, 0, 3, 1.0},  // a level has no harmonic
        {Shape::Dc, 0, 0, 0, 0},
    };
    const U16 channels[3] = {0, 1, 2};
    const U16 ranges[3] = {23, 23, 23};
    const double rate = 64000.0;
    // The 3 is the length of the channel and range lists; the signals are an array of four.
    SignalGenerator generator(signals, 3, channels, ranges, rate);
    std::vector<I16> out(3 * 1000);
    // The cut falls inside a cycle of both waves: 333 scans are about 5.2 cycles of the sine, at
    // 64 scans each, and 1.3 of the square wave, at 256. A second fill that lost its place would
    // show as a jump.
    generator.Fill(out.data(), 333);
    generator.Fill(out.data() + 3 * 333, 667);
    const double pi = std::acos(-1.0);
    for (int s = 0; s < 1000; ++s) {
        const double t = s / rate;
        const double sine = 0.1 + std::sin(2 * pi * 1000 * t) + 0.01 * std::sin(2 * pi * 3000 * t);
        ASSERT_NEAR(out[3 * s], sine * 16384, 1.0) << "scan " << s;
        const double phase = std::fmod(250 * t, 1.0);
        // The edges fall on every 128th scan, where rounding decides which side a sample lands on,
        // so those scans are left out.
        if (std::fabs(phase - 0.5) > 1e-9 && phase > 1e-9) {  // not on an edge
            // The negative harmonic voltage turns the fifth harmonic upside down against the
            // fundamental.
            const double square = (phase < 0.5 ? 1.0 : -1.0) - 0.2 * std::sin(2 * pi * 1250 * t);
            ASSERT_NEAR(out[3 * s + 1], square * 16384, 1.0) << "scan " << s;
        }
        ASSERT_EQ(out[3 * s + 2], 8192) << "scan " << s;
    }
}

TEST(SimulatedLibrary, HalvesArriveAtTheirPaceMeasuredOverSeconds) {
    // 256 scans at 10,240 Sa/s: a half buffer every 25 ms.
    Card card("rate=10240");
    std::mutex hold;
    std::vector<Clock::time_point> arrivals;
    onHalf = [&] {
        I16 half[256];
        library->DblBufferTransfer(card.handle, half);
        std::lock_guard<std::mutex> lock(hold);
        arrivals.push_back(Clock::now());
    };
    const auto start = Clock::now();
    ASSERT_EQ(card.Start({2}, {1}, 512, 10240), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Set beforehand to the value not expected, so that the 0 below must have come from the check.
    BOOLEAN stopped = 1;
    EXPECT_EQ(card.Check(stopped), 0);
    EXPECT_EQ(stopped, 0);
    card.Stop();
    std::lock_guard<std::mutex> lock(hold);
    // Also keeps the division by size() - 1 below valid and makes sure there are ten last arrivals
    // to look at.
    ASSERT_GT(arrivals.size(), 10u);
    const double interval =
        std::chrono::duration<double>(arrivals.back() - arrivals.front()).count() / (arrivals.size() - 1);
    EXPECT_NEAR(interval, 0.025, 0.025 * 0.05);
    // Paced from the start, without drift: half n comes n periods after the
    // start, or later when a busy machine wakes the thread late, and a late
    // one does not push those after it back.
    double earliest = INFINITY, leastLateOfTheLastTen = INFINITY;
    for (std::size_t n = 0; n < arrivals.size(); ++n) {
        // The first half is due one period after the start, hence n + 1: arrival 0 at 25 ms,
        // arrival 99 at 2.5 s.
        const double late = std::chrono::duration<double>(arrivals[n] - start).count() - (n + 1) * 0.025;
        earliest = std::fmin(earliest, late);
        // Taking the least late of ten forgives single late wakes. Drift would delay all ten: 1 ms
        // lost per half adds up to nearly 100 ms by then.
        if (n + 10 >= arrivals.size()) leastLateOfTheLastTen = std::fmin(leastLateOfTheLastTen, late);
    }
    EXPECT_GE(earliest, -0.002);
    EXPECT_LT(leastLateOfTheLastTen, 0.02);
}

TEST(SimulatedLibrary, UntakenHalfOverflowsTheFifoAndStops) {
    // Without a transfer the first half is announced, and the second completes while the first is
    // still untaken: two halves, one callback. With stall_after=2 the third transfer is still
    // counted but does not free its half, so the fourth one overflows.
    struct Row {
        const char* desc;
        const char* config;
        bool transfer;
        int halves, callbacks, transfers;
    } rows[] = {
        {"no transfer", "rate=10240", false, 2, 1, 0},
        {"consumer stalls after 2", "rate=10240;stall_after=2", true, 4, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        // A new card for each row, so that the counters start from zero.
        Card card(row.config);
        onHalf = [&] {
            I16 half[256];
            if (row.transfer) library->DblBufferTransfer(card.handle, half);
        };
        ASSERT_EQ(card.Start({0}, {1}, 512, 10240), 0);
        BOOLEAN stopped = 0;
        ASSERT_TRUE(WaitFor([&] { return card.Check(stopped) == kErrorFifoOverflow; }));
        EXPECT_EQ(stopped, 1);
        // The counters are read after this pause to show that the overflow really ended the run
        // and was counted once.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // four halves' time
        EXPECT_EQ(ReportValue(*card.sim, "halves"), std::to_string(row.halves));
        EXPECT_EQ(ReportValue(*card.sim, "callbacks"), std::to_string(row.callbacks));
        EXPECT_EQ(ReportValue(*card.sim, "transfers"), std::to_string(row.transfers));
        EXPECT_EQ(ReportValue(*card.sim, "overflows"), "1");
        U32 count = 0;
        EXPECT_EQ(card.sim->AsyncClear(card.handle, &count), 0);
        // The clear also removes the overflow code: the check now gives 0, with the run still
        // shown as stopped.
        EXPECT_EQ(card.Check(stopped), 0);
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(card.Start({0}, {1}, 512, 10240), 0);  // a new run after the clear
    }
}

TEST(SimulatedLibrary, ModuleStopsByItselfAfterStopAfterHalves) {
    Card card("rate=10240;stop_after=3");
    onHalf = [&] {
        I16 half[256];
        library->DblBufferTransfer(card.handle, half);
    };
    ASSERT_EQ(card.Start({0}, {1}, 512, 10240), 0);
    BOOLEAN stopped = 0;
    // Both parts are needed, since a running acquisition also gives 0. Unlike an overflow, this
    // stop carries no error code.
    ASSERT_TRUE(WaitFor([&] { return card.Check(stopped) == 0 && stopped; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(ReportValue(*card.sim, "callbacks"), "3");
    EXPECT_EQ(ReportValue(*card.sim, "overflows"), "0");
}

// Half buffers after still_after hold each channel's offset, flat.
TEST(SimulatedLibrary, SignalsHoldTheirOffsetAfterStillAfterHalves) {
    Card card("rate=10240;still_after=2;ch0=sine,1000,1,0.5,0.05");
    std::vector<std::vector<I16>> halves;
    std::mutex hold;
    onHalf = [&] {
        std::vector<I16> half(256);
        library->DblBufferTransfer(card.handle, half.data());
        std::lock_guard<std::mutex> lock(hold);
        halves.push_back(half);
    };
    ASSERT_EQ(card.Start({0}, {1}, 512, 10240), 0);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(hold);
        return halves.size() >= 4;
    }));
    card.Stop();
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const auto [lo, hi] = std::minmax_element(halves[n].begin(), halves[n].end());
        if (n < 2) {
            // A sine of 1 V swings over about 6,550 codes at +-10 V, and 25 of its cycles fit in a
            // half, so 3,000 tells it clearly from a flat line.
            EXPECT_GT(*hi - *lo, 3000) << "the sine";
        } else {
            // 0.5 x 3276.8 is 1638.4, rounded to 1638. Equal lowest and highest values show that
            // the noise has stopped along with the sine.
            EXPECT_EQ(*lo, 1638);  // 0.5 V of +-10 V
            EXPECT_EQ(*hi, 1638);
        }
    }
}

TEST(SimulatedLibrary, ClearWaitsForTheCallbackInProgressAndNoneFollows) {
    Card card("rate=10240");
    std::atomic<bool> entered{false}, left{false};
    onHalf = [&] {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        I16 half[256];
        library->DblBufferTransfer(card.handle, half);
        left = true;
    };
    ASSERT_EQ(card.Start({0}, {1}, 512, 10240), 0);
    // The clear must come while the callback is asleep; called before the first half, it would
    // have nothing to wait for.
    ASSERT_TRUE(WaitFor([&] { return entered.load(); }));
    U32 count = 0;
    EXPECT_EQ(card.sim->AsyncClear(card.handle, &count), 0);
    // Set as the callback's last step, so it is true here only if the clear waited for the
    // callback to finish.
    EXPECT_TRUE(left);
    const std::string callbacks = ReportValue(*card.sim, "callbacks");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReportValue(*card.sim, "callbacks"), callbacks);
    EXPECT_EQ(ReportValue(*card.sim, "callbacks_after_clear"), "0");
}

TEST(SimulatedLibrary, ClearFromInsideTheCallbackEndsTheRunWithoutDeadlock) {
    Card card("rate=10240");
    std::atomic<int> calls{0};
    // Starts at 1 so that the 0 expected below can come only from the clear inside the callback.
    std::atomic<I16> cleared{1};
    onHalf = [&] {
        ++calls;
        U32 count = 0;
        // Here the clear runs on the acquisition thread, which cannot wait for its own end. It can
        // only end the run and leave the joining to a later call.
        cleared = library->AsyncClear(card.handle, &count);
    };
    ASSERT_EQ(card.Start({0}, {1}, 512, 10240), 0);
    ASSERT_TRUE(WaitFor([&] { return calls > 0; }));
    // Gives the callback time to store its result, and further halves time to arrive if the run
    // had not ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cleared, 0);
    // The next run lasts until the card's destructor, when calls and cleared are already gone, so
    // it must not use this lambda.
    onHalf = nullptr;
    EXPECT_EQ(card.Start({0}, {1}, 512, 10240), 0);  // joins the ended thread first
    EXPECT_EQ(ReportValue(*card.sim, "callbacks_after_clear"), "0");
}

TEST(SimulatedLibrary, ReleaseStopsARunningAcquisition) {
    Card card("rate=10240");
    std::atomic<int> calls{0};
    onHalf = [&] {
        ++calls;
        I16 half[256];
        library->DblBufferTransfer(card.handle, half);
    };
    ASSERT_EQ(card.Start({0}, {1}, 512, 10240), 0);
    ASSERT_TRUE(WaitFor([&] { return calls > 0; }));
    EXPECT_EQ(card.sim->ReleaseCard(card.handle), 0);
    // Taken after the release has returned; a callback that came later would raise the count above
    // it.
    const int atRelease = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, atRelease);
    EXPECT_EQ(card.sim->RegisterCard(8, 0), 0);  // free to register again
}

TEST(SimulatedLibrary, ReportShowsTheLastStart) {
    Card card("rate=19999.5");
    F64 granted = 0;
    ASSERT_EQ(card.sim->GetActualRate(card.handle, 20000, &granted), 0);
    EXPECT_EQ(granted, 19999.5);
    // Starts with 19999.5, yet the report is expected to show 20000 as requested: that figure
    // comes from the question put to GetActualRate, not from the rate given here.
    ASSERT_EQ(card.Start({1, 3}, {23, 23}, 1792 * 2 * 2, granted), 0);
    const std::string report = card.sim->Report();
    // The newline ending each entry makes the whole value count, so that "starts=1" is not found
    // in "starts=10".
    for (const char* line : {"starts=1\n", "requested_rate=20000\n", "granted_rate=19999.5\n",
                             "channels=1,3\n", "ranges=23,23\n", "read_count=7168\n", "registered=0\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
}
