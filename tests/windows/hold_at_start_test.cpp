// Start means live: a Start that runs unticks Hold, so the pictures move on
// again, after a Single picture that stopped the run and held itself, and
// after a run that was held with Pause and stopped. CH0 alone, a 50 Hz sine
// in a little noise, so each new picture differs, triggered or not.
#include <gtest/gtest.h>

#include <string>

#include "running_program.h"

namespace {

using e2e::RunningProgram;

struct Scope : RunningProgram {
    Scope() : RunningProgram("ch0=sine,50,1.5,0,0.05") {
        for (int id : {IDC_CH1, IDC_CH2, IDC_CH3}) Press(id);
    }
    void Choose(const std::wstring& mnemonics) {
        RECT plot{};
        GetClientRect(Control(IDC_PLOT), &plot);
        driver::RightClickPlot(dialog, POINT{plot.right / 2, plot.bottom / 2});
        ASSERT_TRUE(driver::ChooseFromMenu(program, dialog, mnemonics)) << "no menu opened, or it stayed open";
    }
    void Pause() {
        driver::PostKey(Control(IDC_START), VK_PAUSE);
        Sleep(200);
        driver::WaitUntilPainted(dialog);
    }
    // Whether a picture half a second on differs from the one shown now.
    bool PicturesMoveOn() {
        driver::WaitUntilPainted(dialog);
        const driver::Capture now = driver::CapturePlot(dialog);
        Sleep(500);
        driver::WaitUntilPainted(dialog);
        return driver::CapturePlot(dialog).pixels != now.pixels;
    }
};

TEST(HoldAtStart, AStartThatRunsUnticksHold) {
    struct Row {
        const char* desc;
        void (*holdAndStop)(Scope&);
    };
    const Row rows[] = {
        {"a Single picture, then Auto",
         [](Scope& scope) {
             scope.Choose(L"t0");
             scope.Choose(L"ts");
             ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
             ASSERT_TRUE(driver::WaitUntil([&] { return scope.Reported("clears") == 1; })) << "Single runs on";
             scope.Choose(L"ta");
         }},
        {"held with Pause, then stopped",
         [](Scope& scope) {
             ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
             ASSERT_TRUE(scope.WaitForTraces());
             scope.Pause();
             ASSERT_FALSE(scope.PicturesMoveOn()) << "Hold did not hold";
             ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        Scope scope;
        ASSERT_NE(scope.dialog, nullptr);
        row.holdAndStop(scope);
        if (HasFatalFailure()) return;
        ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
        EXPECT_TRUE(scope.PicturesMoveOn()) << "the picture stays held";
        // Hold ticked while the new run goes on holds it, as always.
        scope.Pause();
        EXPECT_FALSE(scope.PicturesMoveOn()) << "Hold no longer holds";
    }
}

}  // namespace
