// Starting and stopping acquisitions as a user does, against the simulated
// module: the granted rate in the rate field, repeated presses of Start and
// Stop, and a channel list of two channels at +-2 V. Starts that fail are in
// device_faults_test.cpp.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "running_program.h"

namespace {

using e2e::CountColour;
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

}  // namespace
