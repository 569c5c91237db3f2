// Starting and stopping acquisitions as a user does, against the simulated
// module: the granted rate in the rate field, repeated presses of Start and
// Stop, a channel list of two channels at +-2 V, and the picture that a
// stopped run leaves. Starts that fail are in device_faults_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "running_program.h"

namespace {

using e2e::CountColour;
using e2e::Difference;
using e2e::RunningProgram;
using e2e::TraceColour;

struct GrantedRate {
    const char* desc;
    const char* sim;
};
void PrintTo(const GrantedRate& row, std::ostream* out) { *out << row.desc; }

class GrantedRateInField : public testing::TestWithParam<GrantedRate> {};

TEST_P(GrantedRateInField, IsRoundedToTheEvenNeighbour) {
    RunningProgram scope(GetParam().sim);
    ASSERT_NE(scope.dialog, nullptr);
    ASSERT_TRUE(scope.SetRate(L"30000"));
    ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    EXPECT_EQ(scope.RateText(), L"20,000");
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    auto report = scope.Report();
    EXPECT_EQ(report["requested_rate"], "30000");
    EXPECT_EQ(report["starts"], "1");
    // The next start asks for what the field shows.
    ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_EQ(scope.Report()["requested_rate"], "20000");
    EXPECT_EQ(scope.CloseWithEscape(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Ties, GrantedRateInField,
                         testing::Values(GrantedRate{"BelowByAHalf", "rate=19999.5"},
                                         GrantedRate{"AboveByAHalf", "rate=20000.5"}),
                         [](const testing::TestParamInfo<GrantedRate>& info) {
                             return std::string(info.param.desc);
                         });

// Start while running begins anew with the current settings, as Stop and
// Start would; it neither fails nor grows the channel list.
TEST(StartAndStop, StartWhileRunningRestartsWithTheCurrentSettings) {
    RunningProgram scope("ch0=dc,0,0,0.5,0;ch2=dc,0,0,-0.5,0");
    ASSERT_NE(scope.dialog, nullptr);
    ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(scope.WaitForTraces());
    ASSERT_EQ(scope.Press(IDC_CH0), driver::Outcome::Handled);  // CH0 off for the next start
    ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    auto report = scope.Report();  // written by the clear of the first run
    EXPECT_EQ(report["channels"], "0,1,2,3");
    EXPECT_EQ(report["clears"], "1");
    EXPECT_TRUE(driver::WaitUntil([&] {
        const driver::Capture plot = driver::CapturePlot(scope.dialog);
        return CountColour(plot, TraceColour(0)) == 0 && CountColour(plot, TraceColour(2)) > 0;
    }));
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    report = scope.Report();
    EXPECT_EQ(report["starts"], "2");
    EXPECT_EQ(report["clears"], "2");
    EXPECT_EQ(report["channels"], "1,2,3");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
    EXPECT_TRUE(driver::MessageBoxes(scope.program).empty());
    EXPECT_EQ(scope.CloseWithEscape(), std::optional<DWORD>(0));
}

// Unticking every box and pressing Start leaves the running acquisition as
// it is: it goes on delivering half buffers until Stop.
TEST(StartAndStop, StartWithNoChannelTickedLeavesARunningAcquisitionAlone) {
    RunningProgram app;
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());
    for (int id = IDC_CH0; id <= IDC_CH3; ++id) ASSERT_EQ(app.Press(id), driver::Outcome::Handled);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());

    // The module's report is written at each clear: there has been none.
    EXPECT_EQ(app.Reported("clears"), -1);
    const driver::Capture before = driver::CapturePlot(app.dialog);
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(app.dialog).pixels != before.pixels; }))
        << "the plot no longer changes";
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    const auto report = app.Report();
    EXPECT_EQ(report.at("starts"), "1");
    EXPECT_EQ(report.at("clears"), "1");
    EXPECT_EQ(report.at("channels"), "0,1,2,3");
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

TEST(StartAndStop, StopTwiceIdleAndRunningReleasesNothingTwice) {
    RunningProgram scope;
    ASSERT_NE(scope.dialog, nullptr);
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
        ASSERT_TRUE(scope.WaitForTraces());
        ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
        ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    }
    EXPECT_TRUE(driver::IsRunning(scope.program));
    auto report = scope.Report();
    EXPECT_EQ(report["starts"], "2");
    EXPECT_EQ(report["clears"], "6");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
    EXPECT_EQ(scope.CloseWithEscape(), std::optional<DWORD>(0));
    EXPECT_EQ(scope.Report()["released"], "1");
}

// Each notification dawdles before it calls back, so Stop and Start keep
// meeting one in progress: it must finish or find the run gone, never touch
// what Stop has freed.
TEST(StartAndStop, StopsAndStartsDuringNotificationsInProgress) {
    RunningProgram scope("callback_delay_ms=40");
    ASSERT_NE(scope.dialog, nullptr);
    ASSERT_TRUE(scope.SetRate(L"2000000"));
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
        Sleep(30 + 7 * cycle);
        ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    }
    ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    EXPECT_TRUE(scope.WaitForTraces());
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    auto report = scope.Report();
    EXPECT_EQ(report["starts"], "11");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
    EXPECT_EQ(report["overflows"], "0");
    EXPECT_TRUE(driver::MessageBoxes(scope.program).empty());
    EXPECT_EQ(scope.CloseWithEscape(), std::optional<DWORD>(0));
}

TEST(StartAndStop, ChannelsOneAndThreeAtTwoVoltsAreAcquiredAndDrawnInTheirColours) {
    RunningProgram scope("ch1=dc,0,0,0.4,0.01;ch3=dc,0,0,-0.3,0.01");
    ASSERT_NE(scope.dialog, nullptr);
    ASSERT_EQ(scope.Press(IDC_CH0), driver::Outcome::Handled);
    ASSERT_EQ(scope.Press(IDC_CH2), driver::Outcome::Handled);
    scope.ChooseRange(1);
    ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    driver::Capture plot;
    EXPECT_TRUE(driver::WaitUntil([&] {
        plot = driver::CapturePlot(scope.dialog);
        return CountColour(plot, TraceColour(1)) > 0 && CountColour(plot, TraceColour(3)) > 0;
    }));
    driver::SaveCapture(plot, "channels-1-3");
    EXPECT_EQ(CountColour(plot, TraceColour(0)), 0);
    EXPECT_EQ(CountColour(plot, TraceColour(2)), 0);
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    auto report = scope.Report();
    EXPECT_EQ(report["channels"], "1,3");
    EXPECT_EQ(report["ranges"], "23,23");
    EXPECT_EQ(report["read_count"], "7168");  // 1,792 scans x 2 entries x 2 halves
    EXPECT_EQ(scope.CloseWithEscape(), std::optional<DWORD>(0));
}

// The ways a user makes the plot paint itself again.
struct Repaint {
    const char* desc;
    std::function<void(RunningProgram&)> make;
};

void MoveWindowBy(HWND window, int dx) {
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, r.left + dx, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the box would cover none of the plot.
void MoveBelowThePlot(RunningProgram& app, HWND box) {
    RECT plot, r;
    GetWindowRect(app.Control(IDC_PLOT), &plot);
    GetWindowRect(box, &r);
    if (r.top < plot.bottom)
        SetWindowPos(box, nullptr, r.left, plot.bottom + 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(driver::WaitUntil([&] { return GetWindowRect(box, &r) && r.top > plot.bottom; }));
}

// Start at a rate whose buffer the probe's memory cannot hold: the failed
// start's box stands over the window, and the plot repaints `shown` behind
// it and after it.
void ExpectAFailedStartKeeps(RunningProgram& app, const driver::Capture& shown) {
    ASSERT_TRUE(app.SetRate(L"2000000"));
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::MessageBoxShown);
    HWND box = driver::WaitForMessageBox(app.program);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::MessageText(box), L"Memory allocation failed");
    MoveBelowThePlot(app, box);
    app.RepaintPlot();
    const driver::Capture behindTheBox = driver::CapturePlot(app.dialog);
    EXPECT_TRUE(behindTheBox.pixels == shown.pixels) << Difference(shown, behindTheBox);
    ASSERT_TRUE(driver::PressOk(app.program, box));
    app.RepaintPlot();
    const driver::Capture afterTheBox = driver::CapturePlot(app.dialog);
    EXPECT_TRUE(afterTheBox.pixels == shown.pixels) << Difference(shown, afterTheBox);
}

void PressPause(RunningProgram& app) {
    driver::PostKey(app.Control(IDC_START), VK_PAUSE);
    Sleep(100);
    driver::WaitUntilPainted(app.dialog);
}

const Repaint kRepaints[] = {
    {"choosing the other range", [](RunningProgram& app) { app.ChooseRange(1); }},
    {"choosing the first range again", [](RunningProgram& app) { app.ChooseRange(0); }},
    {"covering and uncovering", [](RunningProgram& app) { app.RepaintPlot(); }},
    {"minimising and restoring",
     [](RunningProgram& app) {
         driver::PostSysCommand(app.dialog, SC_MINIMIZE);
         EXPECT_TRUE(driver::WaitUntil([&] { return IsIconic(app.dialog) != FALSE; }));
         driver::PostSysCommand(app.dialog, SC_RESTORE);
         EXPECT_TRUE(driver::WaitUntil([&] { return IsIconic(app.dialog) == FALSE; }));
     }},
    {"moving the window partly off the screen and back",
     [](RunningProgram& app) {
         RECT r;
         GetWindowRect(app.dialog, &r);
         const int dx = -(r.left + (r.right - r.left) / 2);
         MoveWindowBy(app.dialog, dx);
         driver::WaitUntilPainted(app.dialog);
         MoveWindowBy(app.dialog, -dx);
     }},
    {"ticking Hold", PressPause},
    {"unticking Hold", PressPause},
};

// A scope keeps its last trace: after Stop the picture stays, whatever
// repaints it, also behind a start that fails for want of memory, until a
// start runs; painted before that start's first half buffer, the data area
// is empty.
// The test variant's memory holds the sample buffer of 20,000 Sa/s, not that
// of 2,000,000; each notification waits two seconds, so that the new run's
// first half buffer comes late.
TEST(StoppedPicture, StaysThroughEveryRepaintAndAFailedStartUntilAStartRuns) {
    const e2e::ProbeMemoryLimit memory(e2e::kHalfAMebibyte);
    RunningProgram app("callback_delay_ms=2000;report_every=1", driver::ProbePath());
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    ASSERT_TRUE(driver::WaitUntilPainted(app.dialog));
    const driver::Capture stopped = driver::CapturePlot(app.dialog);
    driver::SaveCapture(stopped, "stopped");
    ASSERT_GT(CountColour(stopped, TraceColour(0)), 0);

    for (const Repaint& repaint : kRepaints) {
        SCOPED_TRACE(repaint.desc);
        repaint.make(app);
        ASSERT_TRUE(driver::WaitUntilPainted(app.dialog));
        const driver::Capture now = driver::CapturePlot(app.dialog);
        EXPECT_TRUE(now.pixels == stopped.pixels) << Difference(stopped, now);
        if (now.pixels != stopped.pixels) driver::SaveCapture(now, repaint.desc);
    }

    ExpectAFailedStartKeeps(app, stopped);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(app.SetRate(L"20000"));
    const long long transfers = app.Reported("transfers");
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    app.RepaintPlot();
    const driver::Capture started = driver::CapturePlot(app.dialog);
    ASSERT_EQ(app.Reported("transfers"), transfers)
        << "the machine was too slow to see the run before its first half buffer";
    driver::SaveCapture(started, "started");
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(CountColour(started, TraceColour(channel)), 0) << "CH" << channel;
    EXPECT_TRUE(app.WaitForTraces());
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_EQ(app.Reported("callbacks_after_clear"), 0);
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

// A start that ends the running acquisition before it fails leaves that
// run's last picture, as Stop would: behind its box and after it. Flat
// signals without noise draw every half buffer's picture alike.
TEST(StoppedPicture, AStartThatEndsARunAndThenFailsLeavesThatRunsPicture) {
    const e2e::ProbeMemoryLimit memory(e2e::kHalfAMebibyte);
    RunningProgram app("ch0=dc,0,0,0.5,0;ch1=dc,0,0,-0.5,0;ch2=dc,0,0,0.25,0;ch3=dc,0,0,-0.25,0",
                       driver::ProbePath());
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());
    const driver::Capture running = driver::CapturePlot(app.dialog);
    ASSERT_GT(CountColour(running, TraceColour(0)), 0);

    ExpectAFailedStartKeeps(app, running);
    if (HasFatalFailure()) return;
    EXPECT_EQ(app.Report()["clears"], "1");
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

}  // namespace
