// Starting and stopping acquisitions as a user does, against the simulated
// module: each failing step of a start with the message it shows and what
// is left afterwards, the granted rate in the rate field, repeated presses
// of Start and Stop, and a channel list of two channels at +-2 V.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "running_program.h"

namespace {

using e2e::CountColour;
using e2e::RunningProgram;
using e2e::TraceColour;

struct FailingStep {
    const char* desc;
    const char* sim;
    const wchar_t* message;  // nullptr: none is shown
    const wchar_t* rateAfter;
    bool noChannel = false;  // every channel box unticked before the starts
};
void PrintTo(const FailingStep& row, std::ostream* out) { *out << row.desc; }

class FailingStart : public testing::TestWithParam<FailingStep> {};

// Each start fails at the same step, is answered and followed by Stop; a
// start that kept its 1 MiB sample buffer or any drawing object would grow
// the program with every cycle.
TEST_P(FailingStart, ShowsItsMessageAndLeavesNothingBehind) {
    const FailingStep& row = GetParam();
    RunningProgram scope(row.sim);
    ASSERT_NE(scope.dialog, nullptr);
    ASSERT_TRUE(scope.SetRate(L"2000000"));
    if (row.noChannel) {
        for (int id = IDC_CH0; id <= IDC_CH3; ++id) ASSERT_EQ(scope.Press(id), driver::Outcome::Handled);
    }

    e2e::Holdings before{};
    // Measured once Wine's DC cache has grown over the first message boxes.
    constexpr int kWarmUpCycles = 4;
    constexpr int kCycles = kWarmUpCycles + 8;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        if (row.message == nullptr) {
            ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
        } else {
            ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::MessageBoxShown);
            ASSERT_EQ(scope.AnswerMessage(), row.message);
        }
        EXPECT_EQ(scope.RateText(), row.rateAfter);
        ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
        if (cycle == kWarmUpCycles - 1) before = e2e::HoldingsOf(scope.program);
    }
    e2e::ExpectNoGrowth(before, e2e::HoldingsOf(scope.program), e2e::kWineDcCacheGrowth);
    EXPECT_TRUE(driver::MessageBoxes(scope.program).empty());

    auto report = scope.Report();
    EXPECT_EQ(report["starts"], "0");
    EXPECT_EQ(report["clears"], std::to_string(kCycles));
    EXPECT_EQ(scope.CloseWithEscape(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStart,
    testing::Values(
        FailingStep{"ChannelConfiguration", "fail=UD_AI_Channel_Config:-101",
                    L"UD_AI_Channel_Config error=-101", L"2000000"},
        FailingStep{"TriggerConfiguration", "fail=UD_AI_Trigger_Config:-201",
                    L"UD_AI_Trigger_Config error=-201", L"2000000"},
        FailingStep{"DoubleBufferMode", "fail=UD_AI_AsyncDblBufferMode:-301",
                    L"UD_AI_AsyncDblBufferMode error=-301", L"2000000"},
        FailingStep{"NoChannelSelected", "", nullptr, L"2000000", true},
        // The rate query came first: the field shows the granted rate.
        FailingStep{"ContinuousRead", "fail=UD_AI_ContReadMultiChannels:-401",
                    L"UD_AI_ContReadMultiChannels error=-401", L"2,000,000"},
        // Nothing can be planned from such a rate, nor shown in the field.
        FailingStep{"GrantedRateZero", "rate=0", L"UD_AI_ContReadMultiChannels error=0",
                    L"2000000"},
        FailingStep{"GrantedRateNaN", "rate=nan", L"UD_AI_ContReadMultiChannels error=0",
                    L"2000000"}),
    [](const testing::TestParamInfo<FailingStep>& info) { return std::string(info.param.desc); });

struct GrantedRate {
    const char* desc;
    const char* sim;
};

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
