// A running acquisition as a user watches it: half buffer after half buffer
// reaches the plot, a FIFO overflow is reported by message 7, and a run that
// the module ends by itself is cleared without a word.
#include <gtest/gtest.h>

#include <string>

#include "running_program.h"

namespace {

using reliability::Number;

// The program acquiring from the simulated module with its first settings.
struct Running : reliability::RunningProgram {
    explicit Running(const std::string& sim) : RunningProgram(sim) {
        if (dialog == nullptr) return;
        // The window takes its first range from a selection it posts to
        // itself; a click sent before that is handled would start with no
        // range at all, so the range is chosen as a user would.
        ChooseRange(0);
        EXPECT_EQ(Press(IDC_START), driver::Outcome::Handled);
    }
    driver::Outcome Stop() { return Press(IDC_STOP); }
};

TEST(RunningAcquisition, ProcessesHalfBufferAfterHalfBuffer) {
    Running run("");
    ASSERT_NE(run.dialog, nullptr);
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
    ASSERT_EQ(run.Stop(), driver::Outcome::Handled);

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

TEST(RunningAcquisition, OverflowShowsMessageSevenAndStopsTheDevice) {
    // From the third half buffer on the consumer no longer keeps up.
    Running run("stall_after=2");
    ASSERT_NE(run.dialog, nullptr);
    HWND box = driver::WaitForMessageBox(run.program);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::MessageText(box), L"AI FIFO Full, the acquisition data will be interrupted");
    EXPECT_EQ(driver::OwnerOf(box), run.dialog);
    auto report = run.Report();  // written by the poll's clear, before the box
    EXPECT_EQ(report["overflows"], "1");
    EXPECT_EQ(report["clears"], "1");
    EXPECT_EQ(report["halves"], "4");
    ASSERT_TRUE(driver::PressOk(run.program, box));

    // No second report of the same overflow; Stop and a new Start still work.
    EXPECT_FALSE(driver::WaitUntil([&] { return !driver::MessageBoxes(run.program).empty(); }, 500));
    ASSERT_EQ(run.Stop(), driver::Outcome::Handled);
    ASSERT_EQ(driver::Click(run.program, run.dialog, IDC_START), driver::Outcome::Handled);
    box = driver::WaitForMessageBox(run.program);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(driver::PressOk(run.program, box));
    ASSERT_EQ(run.Stop(), driver::Outcome::Handled);
    report = run.Report();
    EXPECT_EQ(report["starts"], "2");
    EXPECT_EQ(report["overflows"], "2");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
    EXPECT_EQ(run.CloseWithEscape(), std::optional<DWORD>(0));
}

TEST(RunningAcquisition, RunEndedByTheModuleIsClearedAndThePollStops) {
    Running run("stop_after=3");
    ASSERT_NE(run.dialog, nullptr);
    EXPECT_TRUE(driver::WaitUntil([&] { return run.Report()["clears"] == "1"; }));
    auto report = run.Report();
    EXPECT_EQ(report["halves"], "3");
    EXPECT_EQ(report["overflows"], "0");
    // Polled no more: no second clear until the user stops.
    EXPECT_FALSE(driver::WaitUntil([&] { return run.Report()["clears"] != "1"; }, 500));
    EXPECT_TRUE(driver::MessageBoxes(run.program).empty());
    ASSERT_EQ(run.Stop(), driver::Outcome::Handled);
    EXPECT_EQ(run.Report()["clears"], "2");
    EXPECT_EQ(run.CloseWithEscape(), std::optional<DWORD>(0));
}

}  // namespace
