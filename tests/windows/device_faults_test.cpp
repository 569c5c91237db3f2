// Each operation of the device library that the running window calls, made
// to fail through the simulated module with a negative code for a number of
// calls, as a user meets it: Start after Start shows the operation's message
// with that code, or, where the program does not look at the result, goes
// on as before; no start leaves memory or GDI objects behind; and once the
// fault has gone, Start acquires and draws again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program_texts.h"
#include "running_program.h"

namespace {

using e2e::HoldingsOf;
using e2e::RunningProgram;

// What a start during the fault comes to.
enum class During {
    Message,   // Start shows `message` at once
    Overflow,  // Start runs, but no half buffer is taken: the poll reports message 7
    Unnoticed, // Start runs and draws as usual
};

struct Fault {
    const char* desc;
    const char* sim;
    During during;
    const wchar_t* message;
};
void PrintTo(const Fault& row, std::ostream* out) { *out << row.desc; }

// The rows' faults of a start last this many calls (their ":8").
constexpr int kFaultyStarts = 8;
// Measured from here on, once Wine's DC cache has grown over the first
// message boxes.
constexpr int kMeasuredFrom = 3;

class DeviceFault : public testing::TestWithParam<Fault> {};

TEST_P(DeviceFault, ShowsItsMessageOrGoesOnLeaksNothingAndStartWorksOnceItHasGone) {
    const Fault& row = GetParam();
    RunningProgram app(row.sim);
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(app.SetRate(L"2000000"));

    e2e::Holdings before{};
    for (int start = 0; start < kFaultyStarts; ++start) {
        SCOPED_TRACE(start);
        switch (row.during) {
            case During::Message:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::MessageBoxShown);
                EXPECT_EQ(app.AnswerMessage(), row.message);
                break;
            case During::Overflow:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
                EXPECT_EQ(app.AnswerMessage(), texts::kFifoFull);
                break;
            case During::Unnoticed:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
                EXPECT_TRUE(app.WaitForTraces());
                EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
                break;
        }
        ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
        if (start == kMeasuredFrom - 1) before = HoldingsOf(app.program);
    }
    e2e::ExpectNoGrowth(before, HoldingsOf(app.program), e2e::kWineDcCacheGrowth);

    // The fault has gone: a start runs, draws and stops as ever.
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    EXPECT_TRUE(app.WaitForTraces());
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.Reported("callbacks_after_clear"), 0);
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
    EXPECT_EQ(app.Report()["released"], "1");
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DeviceFault,
    testing::Values(
        Fault{"ChannelConfiguration", "fail=UD_AI_Channel_Config:-101:8", During::Message,
              L"UD_AI_Channel_Config error=-101"},
        Fault{"TriggerConfiguration", "fail=UD_AI_Trigger_Config:-201:8", During::Message,
              L"UD_AI_Trigger_Config error=-201"},
        Fault{"DoubleBufferMode", "fail=UD_AI_AsyncDblBufferMode:-301:8", During::Message,
              L"UD_AI_AsyncDblBufferMode error=-301"},
        // Nothing granted, nothing to plan: reported with the start's message.
        Fault{"RateQuery", "fail=UD_GetActualRate:-601:8", During::Message,
              L"UD_AI_ContReadMultiChannels error=-601"},
        // Fails after the sample buffer and the traces were made.
        Fault{"ContinuousRead", "fail=UD_AI_ContReadMultiChannels:-401:8", During::Message,
              L"UD_AI_ContReadMultiChannels error=-401"},
        // No notification comes, so no half buffer is taken from the module.
        Fault{"NotificationRegistration", "fail=UD_AI_EventCallBack:-701:8", During::Overflow, nullptr},
        // Each start's first transfer fails and leaves its half in the module.
        Fault{"HalfBufferTransfer", "fail=UD_AI_AsyncDblBufferTransfer:-901:8", During::Overflow, nullptr},
        // Results the program does not look at.
        Fault{"Clear", "fail=UD_AI_AsyncClear:-1001:8", During::Unnoticed, nullptr},
        Fault{"StatusCheck", "fail=UD_AI_AsyncCheck:-1101", During::Unnoticed, nullptr},
        Fault{"Release", "fail=UD_Release_Card:-1201", During::Unnoticed, nullptr}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.desc); });

}  // namespace
