// The trigger menu's radio dots as the screen shows them: the submenu opened
// from the plot's menu with its mnemonic and its pixels read back. Choosing
// Off once left no source checked, and the trigger on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "running_program.h"

namespace {

using e2e::Difference;
using e2e::RunningProgram;

// The groups of neighbouring rows in which two pictures of a menu differ:
// one for each item whose dot came or went.
int ItemsThatDiffer(const driver::Capture& a, const driver::Capture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int groups = 0;
    bool previousDiffers = false;
    for (int y = 0; y < a.height; ++y) {
        bool differs = false;
        for (int x = 0; x < a.width && !differs; ++x) differs = a.At(x, y) != b.At(x, y);
        groups += differs && !previousDiffers;
        previousDiffers = differs;
    }
    return groups;
}

struct MenuUser : RunningProgram {
    // The Trigger submenu, opened as a user opens it, as it shows, and
    // closed again unchosen.
    driver::Capture TriggerMenu(const std::string& label) {
        driver::RightClickPlot(dialog, PlotCentre());
        EXPECT_TRUE(driver::WaitUntil([&] { return driver::OpenMenus(program) == 1; })) << "no menu opened";
        driver::PostChar(dialog, L't');
        EXPECT_TRUE(driver::WaitUntil([&] { return driver::OpenMenus(program) == 2; })) << "no submenu opened";
        const driver::Capture menu = driver::CaptureMenu(driver::ShownMenus(program).front());
        driver::SaveCapture(menu, label);
        EXPECT_TRUE(driver::CloseMenus(program, dialog));
        return menu;
    }
    void Choose(const std::wstring& mnemonics) {
        driver::RightClickPlot(dialog, PlotCentre());
        ASSERT_TRUE(driver::ChooseFromMenu(program, dialog, mnemonics)) << "no menu opened, or it stayed open";
    }
    POINT PlotCentre() const {
        RECT plot{};
        GetClientRect(Control(IDC_PLOT), &plot);
        return POINT{plot.right / 2, plot.bottom / 2};
    }
};

// At start Off carries the dot; CH1 takes it, and Off takes it back.
TEST(TriggerMenu, OffAfterCh1IsCheckedAgainAsAtStart) {
    MenuUser user;
    ASSERT_NE(user.dialog, nullptr);
    const driver::Capture atStart = user.TriggerMenu("at-start");
    ASSERT_GT(atStart.width, 0);

    user.Choose(L"t1");
    const driver::Capture onCh1 = user.TriggerMenu("on-ch1");
    EXPECT_EQ(ItemsThatDiffer(atStart, onCh1), 2) << "the dot did not move from Off to CH1";

    user.Choose(L"to");
    const driver::Capture offAgain = user.TriggerMenu("off-again");
    EXPECT_TRUE(offAgain.pixels == atStart.pixels) << "Off does not carry the dot: " << Difference(atStart, offAgain);
}

}  // namespace
