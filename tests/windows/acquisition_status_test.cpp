// A running acquisition as a user watches it: half buffer after half buffer
// reaches the plot; a failed transfer is never drawn and ends the run with
// its message; a run that ends midway, by a FIFO overflow (message 7) or by
// the module itself (without a word), is cleared, released and told once,
// the plot keeps its last half buffer, and Start runs again.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include "program_texts.h"
#include "running_program.h"

namespace {

using e2e::Number;
using e2e::RunningProgram;

TEST(RunningAcquisition, ProcessesHalfBufferAfterHalfBuffer) {
    RunningProgram run;
    ASSERT_NE(run.dialog, nullptr);
    ASSERT_EQ(run.Press(IDC_START), driver::Outcome::Handled);
    // Nothing triggers the picture: each half buffer shows another stretch
    // of the signals, so successive frames differ. A capture may also catch
    // the plot while a paint is under way, which counts as a change of its
    // own, so the half buffers are counted from the module's report.
    int frames = 0;
    driver::Capture last = driver::CapturePlot(run.dialog);
    EXPECT_TRUE(driver::WaitUntil([&] {
        const driver::Capture now = driver::CapturePlot(run.dialog);
        frames += now.pixels != last.pixels;
        last = now;
        return frames >= 5;
    }));
    driver::SaveCapture(last, "running");
    ASSERT_EQ(run.Press(IDC_STOP), driver::Outcome::Handled);

    auto report = run.Report();
    const long long halves = Number(report, "halves");
    EXPECT_GE(halves, 4);
    EXPECT_EQ(Number(report, "callbacks"), halves);
    // The last notification may have found the run already stopping.
    EXPECT_GE(Number(report, "transfers"), halves - 1);
    EXPECT_EQ(report["overflows"], "0");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
    EXPECT_EQ(report["granted_rate"], "20000");
    EXPECT_EQ(report["read_count"], "14336");
    EXPECT_TRUE(driver::MessageBoxes(run.program).empty());
    EXPECT_EQ(run.CloseWithEscape(), std::optional<DWORD>(0));
}

// Every transfer fails: what the failed transfers left in the buffer is
// never drawn (it would be a flat 0 V line on every channel), and the run
// ends with one message naming the transfer and its code.
TEST(RunningAcquisition, AFailedTransferIsNotDrawnAndEndsTheRunWithItsMessage) {
    RunningProgram run("fail=UD_AI_AsyncDblBufferTransfer:-901");
    ASSERT_NE(run.dialog, nullptr);
    ASSERT_EQ(run.Press(IDC_START), driver::Outcome::Handled);
    EXPECT_EQ(run.AnswerMessage(), L"UD_AI_AsyncDblBufferTransfer error=-901");
    EXPECT_EQ(run.Reported("clears"), 1);
    EXPECT_EQ(run.Reported("transfers"), 0);
    run.RepaintPlot();
    const driver::Capture plot = driver::CapturePlot(run.dialog);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(e2e::CountColour(plot, e2e::TraceColour(channel)), 0) << "CH" << channel;
    EXPECT_FALSE(driver::WaitUntil([&] { return !driver::MessageBoxes(run.program).empty(); }, 500))
        << "a second message";
    ASSERT_EQ(run.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_EQ(run.Reported("callbacks_after_clear"), 0);
    EXPECT_EQ(run.CloseWithEscape(), std::optional<DWORD>(0));
}

// Four channels' two halves of 65,536 scans at 2,000,000 Sa/s.
constexpr long long kSampleBufferBytes = 65536LL * 4 * 2 * 2;

struct MidRunEnd {
    const char* desc;
    const char* sim;
    const wchar_t* message;  // what the poll shows when it finds the run ended; nullptr: none
    long long halves;        // the half buffers a run gets before it ends
    long long overflows;     // of each run
};
void PrintTo(const MidRunEnd& row, std::ostream* out) { *out << row.desc; }

class RunEndsMidway : public testing::TestWithParam<MidRunEnd> {};

// The poll finds the run ended, clears the module, releases what the start
// made, tells the user at most once and polls no more; the plot keeps the
// last half buffer, also when the window repaints it; Start runs again, with
// nothing left to clear; Stop clears once more, as it always does. At
// 2,000,000 Sa/s, where the sample buffer alone takes 1 MiB.
TEST_P(RunEndsMidway, IsClearedAndToldOnceThePlotKeepsTheLastHalfBufferAndStartRunsAgain) {
    const MidRunEnd& row = GetParam();
    RunningProgram app(row.sim);
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(app.SetRate(L"2000000"));
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    std::map<std::string, std::string> report;
    if (row.message != nullptr) {
        HWND box = driver::WaitForMessageBox(app.program);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(driver::MessageText(box), row.message);
        EXPECT_EQ(driver::OwnerOf(box), app.dialog);
        report = app.Report();  // written by the poll's clear, before the box
        ASSERT_TRUE(driver::PressOk(app.program, box));
    } else {
        ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("clears") == 1; }));
        report = app.Report();
    }
    EXPECT_EQ(report["clears"], "1");
    EXPECT_EQ(Number(report, "halves"), row.halves);
    EXPECT_EQ(Number(report, "overflows"), row.overflows);
    EXPECT_FALSE(driver::WaitUntil([&] { return !driver::MessageBoxes(app.program).empty(); }, 500));
    EXPECT_FALSE(driver::WaitUntil([&] { return app.Reported("clears") != 1; }, 500));

    // The last half buffer's traces, settled: the screen under a message box
    // that has just gone may still be repainted, and a capture taken while
    // parallel tests open their windows can come back empty.
    driver::Capture ended;
    EXPECT_TRUE(driver::WaitUntil([&] {
        ended = driver::CapturePlot(app.dialog);
        if (e2e::CountColour(ended, e2e::TraceColour(0)) == 0) return false;
        Sleep(100);
        return driver::CapturePlot(app.dialog).pixels == ended.pixels;
    }));

    Sleep(200);
    // Choosing the range again repaints the whole plot control.
    app.ChooseRange(0);
    ASSERT_TRUE(driver::WaitUntilPainted(app.dialog));
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(app.dialog).pixels == ended.pixels; }));
    EXPECT_EQ(app.Reported("clears"), 1);  // polled no more
    const e2e::Holdings endedHoldings = e2e::HoldingsOf(app.program);

    // The new run plays the same signals from their start, so it is told
    // apart by the module's count of half buffers, not by the picture. The
    // poll clears it when it ends.
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    if (row.message != nullptr) {
        EXPECT_EQ(app.AnswerMessage(), row.message);
    }
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("clears") == 2; }));
    EXPECT_EQ(app.Reported("halves"), 2 * row.halves);
    EXPECT_TRUE(app.WaitForTraces());
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    // The ended run held no more than the stopped one: not its sample buffer.
    const e2e::Holdings stoppedHoldings = e2e::HoldingsOf(app.program);
    std::printf("private bytes: %lld with the first run ended, %lld after the second and Stop\n",
                endedHoldings.privateBytes, stoppedHoldings.privateBytes);
    EXPECT_LT(endedHoldings.privateBytes - stoppedHoldings.privateBytes, kSampleBufferBytes / 2);
    report = app.Report();
    EXPECT_EQ(report["clears"], "3");
    EXPECT_EQ(report["starts"], "2");
    EXPECT_EQ(Number(report, "overflows"), 2 * row.overflows);
    EXPECT_EQ(report["callbacks_after_clear"], "0");
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunEndsMidway,
    testing::Values(MidRunEnd{"ModuleStopsByItself", "stop_after=3", nullptr, 3, 0},
                    // From the third half buffer on the consumer no longer keeps up.
                    MidRunEnd{"FifoOverflows", "stall_after=2", texts::kFifoFull, 4, 1}),
    [](const testing::TestParamInfo<MidRunEnd>& info) { return std::string(info.param.desc); });

}  // namespace
