// Each operation of the device library that the running window calls, made
// to fail through the simulated module with a negative code for a number of
// calls, as a user meets it: Start after Start shows the operation's message
// with that code, or, where the program does not look at the result, goes
// on as before; no start leaves memory or GDI objects behind; and once the
// fault has gone, Start acquires and draws again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "running_program.h"

namespace {

using reliability::HoldingsOf;
using reliability::RunningProgram;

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
// message boxes; the slack is that cache's later growth. A sample buffer left
// behind would add 1 MiB a start.
constexpr int kMeasuredFrom = 3;
constexpr int kWineDcCacheGrowth = 16;
constexpr long long kPrivateBytesSlack = 2 << 20;

const wchar_t* const kFifoFull = L"AI FIFO Full, the acquisition data will be interrupted";

class DeviceFault : public testing::TestWithParam<Fault> {};

TEST_P(DeviceFault, ShowsItsMessageOrGoesOnLeaksNothingAndStartWorksOnceItHasGone) {
    const Fault& row = GetParam();
    RunningProgram app(row.sim);
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(app.SetRate(L"2000000"));

    reliability::Holdings before{};
    for (int start = 0; start < kFaultyStarts; ++start) {
        SCOPED_TRACE(start);
        switch (row.during) {
            case During::Message:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::MessageBoxShown);
                EXPECT_EQ(app.AnswerMessage(), row.message);
                break;
            case During::Overflow:
                ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
                EXPECT_EQ(app.AnswerMessage(), kFifoFull);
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
    const reliability::Holdings after = HoldingsOf(app.program);
    EXPECT_LE(after.gdiObjects, before.gdiObjects + kWineDcCacheGrowth);
    EXPECT_LT(after.privateBytes - before.privateBytes, kPrivateBytesSlack);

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

struct MidRunEnd {
    const char* desc;
    const char* sim;
    const wchar_t* message;  // nullptr: none
};
void PrintTo(const MidRunEnd& row, std::ostream* out) { *out << row.desc; }

class RunEndsMidway : public testing::TestWithParam<MidRunEnd> {};

// The poll finds the run ended and clears the module; the plot keeps the
// last half buffer, also when the window repaints it, and a new Start runs.
TEST_P(RunEndsMidway, ThePlotKeepsTheLastHalfBufferAndStartRunsAgain) {
    const MidRunEnd& row = GetParam();
    RunningProgram app(row.sim);
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    if (row.message != nullptr) {
        EXPECT_EQ(app.AnswerMessage(), row.message);
    }
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("clears") == 1; }));
    // The last half buffer's traces, settled: the screen under a message box
    // that has just gone may still be repainted, and a capture taken while
    // parallel tests open their windows can come back empty.
    driver::Capture ended;
    EXPECT_TRUE(driver::WaitUntil([&] {
        ended = driver::CapturePlot(app.dialog);
        if (reliability::CountColour(ended, reliability::kRed) == 0) return false;
        Sleep(100);
        return driver::CapturePlot(app.dialog).pixels == ended.pixels;
    }));

    Sleep(200);
    // Choosing the range again repaints the whole plot control.
    ASSERT_EQ(driver::ChooseComboItem(app.program, app.dialog, IDC_RANGE, 0), driver::Outcome::Handled);
    ASSERT_TRUE(driver::WaitUntilPainted(app.dialog));
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(app.dialog).pixels == ended.pixels; }));
    EXPECT_EQ(app.Reported("clears"), 1);  // polled no more

    // The new run plays the same signals from their start, so it is told
    // apart by the module's count of half buffers, not by the picture. Start
    // clears the ended run first, and the poll the new one when it ends.
    const long long halvesOfARun = app.Reported("halves");
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    if (row.message != nullptr) {
        EXPECT_EQ(app.AnswerMessage(), row.message);
    }
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("clears") == 3; }));
    EXPECT_EQ(app.Reported("halves"), 2 * halvesOfARun);
    EXPECT_TRUE(app.WaitForTraces());
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_EQ(app.Reported("starts"), 2);
    EXPECT_EQ(app.Reported("callbacks_after_clear"), 0);
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunEndsMidway,
    testing::Values(MidRunEnd{"ModuleStopsByItself", "stop_after=3", nullptr},
                    MidRunEnd{"FifoOverflows", "stall_after=2", kFifoFull}),
    [](const testing::TestParamInfo<MidRunEnd>& info) { return std::string(info.param.desc); });

}  // namespace
