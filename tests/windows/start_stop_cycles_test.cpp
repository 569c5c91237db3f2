// Many acquisitions in one run of the program: a thousand Start and Stop
// cycles, two hundred Starts while running and a burst of queued clicks,
// each acquisition at 2,000,000 samples per second and long enough for
// several half buffers. The program's GDI objects and private memory stay
// flat, and the simulated module sees every start cleared and no
// notification after a clear.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <string>

#include "running_program.h"

namespace {

using e2e::HoldingsOf;
using e2e::kFastestHalfMs;
using e2e::RunningProgram;

constexpr int kHalvesPerRun = 3;
// Four steady levels without noise: the module's producer then spends next
// to no time on a half buffer, and a Stop, which waits for the half in
// progress, comes back at once.
constexpr const char* kLevels = "ch0=dc,0,0,0.5,0;ch1=dc,0,0,0.2,0;ch2=dc,0,0,-0.2,0;ch3=dc,0,0,-0.5,0";
// Long runs: well past the default lifetime, within the 900 s that ctest
// gives these tests (tests/windows/CMakeLists.txt).
constexpr int kLongLifetimeMs = 850000;
// Cycles before the first measurement: Wine's caches of device contexts
// and heap blocks settle over the first acquisitions and paints.
constexpr int kWarmUpCycles = 20;

// The half buffers the module has produced, from its report, which it
// rewrites at every clear; and the wait after a Start that gives a run
// kHalvesPerRun of them. A run that got fewer (a slow moment of the machine)
// is not counted and the wait grows, so every counted run had enough.
struct Pace {
    long long halves = 0;
    // The half buffers that arrive while Start and Stop are handled count
    // too; that takes about half a half buffer's time.
    int waitMs = kHalvesPerRun * kFastestHalfMs - kFastestHalfMs / 2;
    int shortRuns = 0;

    void Wait() const { Sleep(static_cast<DWORD>(waitMs)); }
    // Right after a clear: whether the run it ended counts.
    bool Counted(const RunningProgram& app) {
        const long long now = app.Reported("halves");
        const bool enough = now - halves >= kHalvesPerRun;
        halves = now;
        if (!enough) {
            ++shortRuns;
            waitMs += kFastestHalfMs / 2;
        }
        return enough;
    }
};
constexpr int kAttempts = 20;

// Every start cleared, never an overflow, no notification after a clear, no
// message; then the window closes and the card is released.
void ExpectCleanEnd(RunningProgram& app, long long starts, long long clears) {
    auto report = app.Report();
    EXPECT_EQ(e2e::Number(report, "starts"), starts);
    EXPECT_EQ(e2e::Number(report, "clears"), clears);
    EXPECT_EQ(report["overflows"], "0");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
    EXPECT_EQ(app.Report()["released"], "1");
}

void Print(const char* what, int count, const Pace& pace, double seconds, const e2e::Holdings& before,
           const e2e::Holdings& after) {
    std::printf("%d %s (%d more for lack of half buffers) in %.1f s, %lld half buffers; GDI objects %d "
                "before, %d after; private bytes %lld before, %lld after\n",
                count, what, pace.shortRuns, seconds, pace.halves, before.gdiObjects, after.gdiObjects,
                before.privateBytes, after.privateBytes);
}

double SecondsSince(ULONGLONG begin) { return static_cast<double>(GetTickCount64() - begin) / 1000.0; }

TEST(StartStopCycles, AThousandCyclesLeaveGdiObjectsAndMemoryFlat) {
    constexpr int kCycles = 1000;
    RunningProgram app(kLevels, kLongLifetimeMs);
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(app.SetRate(L"2000000"));
    Pace pace;
    const ULONGLONG begin = GetTickCount64();
    e2e::Holdings before{};
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        bool counted = false;
        for (int attempt = 0; attempt < kAttempts && !counted; ++attempt) {
            ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
            pace.Wait();
            ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
            counted = pace.Counted(app);
        }
        ASSERT_TRUE(counted);
        if (cycle == kWarmUpCycles - 1) before = HoldingsOf(app.program);
    }
    const e2e::Holdings after = HoldingsOf(app.program);
    Print("Start/Stop cycles", kCycles, pace, SecondsSince(begin), before, after);
    e2e::ExpectNoGrowth(before, after, e2e::kWineGdiSlack);
    ExpectCleanEnd(app, kCycles + pace.shortRuns, kCycles + pace.shortRuns);
}

// Each Start while running clears the run before it and begins anew.
TEST(StartStopCycles, TwoHundredStartsWhileRunningLeaveGdiObjectsAndMemoryFlat) {
    constexpr int kRestarts = 200;
    RunningProgram app(kLevels, kLongLifetimeMs);
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(app.SetRate(L"2000000"));
    Pace pace;
    const ULONGLONG begin = GetTickCount64();
    e2e::Holdings before{};
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    for (int restart = 0; restart < kRestarts; ++restart) {
        SCOPED_TRACE(restart);
        bool counted = false;
        for (int attempt = 0; attempt < kAttempts && !counted; ++attempt) {
            pace.Wait();
            ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
            counted = pace.Counted(app);
        }
        ASSERT_TRUE(counted);
        if (restart == kWarmUpCycles - 1) {
            // Counted while idle: a paint in progress holds objects of its own.
            ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
            before = HoldingsOf(app.program);
            pace.halves = app.Reported("halves");
            ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
        }
    }
    ASSERT_TRUE(app.WaitForTraces());  // the last start runs and draws
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    const e2e::Holdings after = HoldingsOf(app.program);
    Print("Starts while running", kRestarts, pace, SecondsSince(begin), before, after);
    e2e::ExpectNoGrowth(before, after, e2e::kWineGdiSlack);
    // The first Start, every restart, and the Start after the count.
    const long long starts = 2 + kRestarts + pace.shortRuns;
    ExpectCleanEnd(app, starts, starts);
}

// A user hammering the buttons: hundreds of clicks queued at once, Start
// and Stop in an irregular order, handled one after another while the
// module delivers half buffers. Each Start while running restarts.
struct Burst {
    long long starts = 0;
    long long clears = 0;
    bool running = false;

    // Posts `clicks` clicks, the last one a Stop.
    bool Post(HWND dialog, int clicks, unsigned seed) {
        for (int i = 0; i < clicks; ++i) {
            seed = seed * 1103515245u + 12345u;
            const bool start = i + 1 < clicks && (seed >> 16) % 3 != 0;
            if (start) {
                clears += running;  // a restart clears the run before it
                ++starts;
            } else {
                ++clears;  // Stop clears, also when nothing runs
            }
            running = start;
            HWND button = driver::Control(dialog, start ? IDC_START : IDC_STOP);
            if (!PostMessageW(button, BM_CLICK, 0, 0)) return false;
        }
        return true;
    }
};

TEST(StartStopCycles, HundredsOfQueuedClicksAreHandledInTurnAndLeaveNothingBehind) {
    RunningProgram app(kLevels);
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(app.SetRate(L"2000000"));
    Burst burst;
    const auto handled = [&] {
        return driver::WaitUntil([&] { return app.Reported("clears") == burst.clears; }, 60000) &&
               driver::WaitUntilPainted(app.program);
    };
    ASSERT_TRUE(burst.Post(app.dialog, 100, 1));  // warms Wine's caches up
    ASSERT_TRUE(handled());
    const e2e::Holdings before = HoldingsOf(app.program);
    const ULONGLONG begin = GetTickCount64();
    ASSERT_TRUE(burst.Post(app.dialog, 600, 2));
    ASSERT_TRUE(handled()) << app.Reported("clears") << " of " << burst.clears << " clears";
    const e2e::Holdings after = HoldingsOf(app.program);
    std::printf("600 queued clicks handled in %.1f s; GDI objects %d before, %d after; private bytes %lld "
                "before, %lld after\n",
                SecondsSince(begin), before.gdiObjects, after.gdiObjects, before.privateBytes,
                after.privateBytes);
    e2e::ExpectNoGrowth(before, after, e2e::kWineGdiSlack);
    EXPECT_EQ(app.Reported("starts"), burst.starts);

    // Still a working program.
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    ExpectCleanEnd(app, burst.starts + 1, burst.clears + 1);
}

}  // namespace
