// Starts that cannot acquire, as a user meets them: each operation of the
// device library that the running window calls, made to fail through the
// simulated module with a negative code for a number of calls; a granted
// rate that nothing can be planned from; no memory for the sample buffer;
// no channel ticked. Start after
// Start shows the operation's message with that code, or, where the program
// does not look at the result, goes on as before; the rate field shows what
// the start left in it; no start leaves memory or GDI objects behind; and
// once the fault has gone, Start acquires and draws again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "running_program.h"

namespace {

using e2e::HoldingsOf;
using e2e::Number;
using e2e::RunningProgram;

// What a start during the fault comes to.
enum class During {
    Message,    // Start shows `message` at once
    Polled,     // Start runs, and the status poll stops the run with `message`
    Unnoticed,  // Start runs and draws as usual
    Nothing,    // Start neither runs nor says a word
};

struct Fault {
    const char* desc;
    const char* sim;
    During during;
    const wchar_t* message;
    const wchar_t* rateAfter = nullptr;  // the rate field after each faulty start; nullptr: not read
    bool noChannel = false;  // the fault is every channel box unticked, until CH0 is ticked again
    bool lasting = false;    // the module keeps the fault for the whole run
    // The test variant's largest array that may fail (e2e::ProbeMemoryLimit);
    // nullptr: the program itself, with all the memory it asks for.
    const wchar_t* largestArray = nullptr;
};
void PrintTo(const Fault& row, std::ostream* out) { *out << row.desc; }

// The rows' faults of a start last this many calls (their ":12").
constexpr int kFaultyStarts = 12;
// Measured from here on, once Wine's DC cache has grown over the first
// message boxes.
constexpr int kMeasuredFrom = 4;

class FaultyStart : public testing::TestWithParam<Fault> {};

// A start that kept its 1 MiB sample buffer or any drawing object would
// grow the program with every start.
TEST_P(FaultyStart, ShowsItsMessageOrGoesOnLeavesNothingBehindAndStartWorksOnceTheFaultHasGone) {
    const Fault& row = GetParam();
    const e2e::ProbeMemoryLimit memory(row.largestArray);
    RunningProgram app(row.sim, row.largestArray != nullptr ? driver::ProbePath() : driver::ProgramPath());
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(app.SetRate(L"2000000"));
    if (row.noChannel) {
        for (int id = IDC_CH0; id <= IDC_CH3; ++id) ASSERT_EQ(app.Press(id), driver::Outcome::Handled);
    }

    e2e::Holdings before{};
    for (int start = 0; start < kFaultyStarts; ++start) {
        SCOPED_TRACE(start);
        switch (row.during) {
            case During::Message:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::MessageBoxShown);
                ASSERT_EQ(app.AnswerMessage(), row.message);
                break;
            case During::Polled:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
                EXPECT_EQ(app.AnswerMessage(), row.message);
                break;
            case During::Unnoticed:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
                EXPECT_TRUE(app.WaitForTraces());
                EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
                break;
            case During::Nothing:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
                EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
                break;
        }
        if (row.rateAfter != nullptr) {
            EXPECT_EQ(app.RateText(), row.rateAfter);
        }
        ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
        if (start == kMeasuredFrom - 1) before = HoldingsOf(app.program);
    }
    e2e::ExpectNoGrowth(before, HoldingsOf(app.program), e2e::kWineDcCacheGrowth);
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    if (row.during == During::Message || row.during == During::Nothing) {
        // The module never ran; only Stop cleared it.
        const auto report = app.Report();
        EXPECT_EQ(Number(report, "starts"), 0);
        EXPECT_EQ(Number(report, "clears"), kFaultyStarts);
    }

    if (!row.lasting) {
        // The fault has gone: a start runs, draws and stops as ever.
        if (row.noChannel) {
            ASSERT_EQ(app.Press(IDC_CH0), driver::Outcome::Handled);
        }
        ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
        EXPECT_TRUE(app.WaitForTraces());
        ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
        EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
        EXPECT_EQ(app.Reported("callbacks_after_clear"), 0);
    }
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
    EXPECT_EQ(app.Report()["released"], "1");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FaultyStart,
    testing::Values(
        Fault{"ChannelConfiguration", "fail=UD_AI_Channel_Config:-101:12", During::Message,
              L"UD_AI_Channel_Config error=-101", L"2000000"},
        Fault{"TriggerConfiguration", "fail=UD_AI_Trigger_Config:-201:12", During::Message,
              L"UD_AI_Trigger_Config error=-201", L"2000000"},
        Fault{"DoubleBufferMode", "fail=UD_AI_AsyncDblBufferMode:-301:12", During::Message,
              L"UD_AI_AsyncDblBufferMode error=-301", L"2000000"},
        // It may leave the last run's rate, which the module would not run at.
        Fault{"RateQuery", "fail=UD_GetActualRate:-601:12", During::Message, L"UD_GetActualRate error=-601",
              L"2000000"},
        // Fails after the sample buffer and the traces were made; the rate
        // query came first, so the field shows the granted rate.
        Fault{"ContinuousRead", "fail=UD_AI_ContReadMultiChannels:-401:12", During::Message,
              L"UD_AI_ContReadMultiChannels error=-401", L"2,000,000"},
        // No memory for the sample buffer of 2,000,000 Sa/s; the rate query
        // came first, so the field shows the granted rate.
        Fault{"SampleBuffer", "", During::Message, L"Memory allocation failed", L"2,000,000", false, true,
              e2e::kHalfAMebibyte},
        // Nothing can be planned from such a rate, nor shown in the field.
        Fault{"GrantedRateZero", "rate=0", During::Message, L"UD_GetActualRate granted no usable rate: 0",
              L"2000000", false, true},
        Fault{"GrantedRateNaN", "rate=nan", During::Message, L"UD_GetActualRate granted no usable rate: NaN",
              L"2000000", false, true},
        Fault{"NoChannelSelected", "", During::Nothing, nullptr, L"2000000", true},
        // Fails after the sample buffer and the traces were made: without the
        // notification no half buffer would ever be taken.
        Fault{"NotificationRegistration", "fail=UD_AI_EventCallBack:-701:12", During::Message,
              L"UD_AI_EventCallBack error=-701"},
        // Each start's first transfer fails, which ends its run.
        Fault{"HalfBufferTransfer", "fail=UD_AI_AsyncDblBufferTransfer:-901:12", During::Polled,
              L"UD_AI_AsyncDblBufferTransfer error=-901"},
        // Each start's first status check fails, which ends its run.
        Fault{"StatusCheck", "fail=UD_AI_AsyncCheck:-1101:12", During::Polled, L"UD_AI_AsyncCheck error=-1101"},
        // Results the program does not look at.
        Fault{"Clear", "fail=UD_AI_AsyncClear:-1001:12", During::Unnoticed, nullptr},
        Fault{"Release", "fail=UD_Release_Card:-1201", During::Unnoticed, nullptr}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.desc); });

}  // namespace
