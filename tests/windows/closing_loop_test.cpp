// Closing the window while the module delivers 2,000,000 samples per
// second, a hundred runs of the program for each way a user closes it: Esc,
// the close box, and Close from the system menu. Every run ends by itself
// with exit code 0 within its watchdog's time, and the simulated module saw
// the card released and no notification after the acquisition was stopped.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "running_program.h"

namespace {

using e2e::Number;
using e2e::RunningProgram;

constexpr int kRuns = 100;
// A run that has not ended this long after its launch is killed and fails.
constexpr int kWatchdogMs = 30000;
constexpr int kHalvesBeforeClosing = 3;

enum class Way { Escape, CloseBox, SystemMenu };

struct CloseWay {
    const char* desc;
    Way way;
};
void PrintTo(const CloseWay& row, std::ostream* out) { *out << row.desc; }

struct MenuSearch {
    DWORD process;
    HWND menu;
};

BOOL CALLBACK FindMenu(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<MenuSearch*>(context);
    wchar_t className[16] = L"";
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window) && GetClassNameW(window, className, 16) > 0 &&
        std::wstring(className) == L"#32768") {
        search->menu = window;
        return FALSE;
    }
    return TRUE;
}

bool SystemMenuOpen(const driver::Program& program) {
    MenuSearch search{program.id, nullptr};
    EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&search));
    return search.menu != nullptr;
}

// Alt+Space opens the system menu, whose Close item answers to C, as a
// user's keys would do it; the menu's own loop takes the keys. The menu
// window can show a moment before its loop reads keys, so a C that finds
// the menu still open is given again, as a user would press it again.
bool CloseFromSystemMenu(const driver::Program& program, HWND dialog) {
    constexpr LPARAM kAltDown = LPARAM{1} << 29;
    constexpr int kPressMs = 1000;
    constexpr int kPresses = 5;
    if (!PostMessageW(dialog, WM_SYSKEYDOWN, VK_SPACE, 1 | kAltDown)) return false;
    if (!driver::WaitUntil([&] { return SystemMenuOpen(program); })) return false;
    for (int press = 0; press < kPresses; ++press) {
        if (!driver::PostChar(dialog, L'c')) return false;
        if (driver::WaitUntil([&] { return !SystemMenuOpen(program); }, kPressMs)) return true;
    }
    return false;
}

bool Close(const RunningProgram& app, Way way) {
    switch (way) {
        case Way::Escape: return driver::PostKey(app.Control(IDC_RATE), VK_ESCAPE);
        case Way::CloseBox: return driver::PressCloseBox(app.dialog);
        case Way::SystemMenu: return CloseFromSystemMenu(app.program, app.dialog);
    }
    return false;
}

class ClosingWhileAcquiring : public testing::TestWithParam<CloseWay> {};

TEST_P(ClosingWhileAcquiring, AHundredTimesEndsWithZeroAndReleasesTheCardAfterTheLastNotification) {
    const Way way = GetParam().way;
    const ULONGLONG begin = GetTickCount64();
    long long halves = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        RunningProgram app("", kWatchdogMs);
        ASSERT_NE(app.dialog, nullptr);
        ASSERT_TRUE(app.SetRate(L"2000000"));
        ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
        Sleep(kHalvesBeforeClosing * e2e::kFastestHalfMs);
        ASSERT_TRUE(Close(app, way));
        ASSERT_EQ(driver::WaitForExit(app.program, kWatchdogMs), std::optional<DWORD>(0));

        auto report = app.Report();
        EXPECT_EQ(report["released"], "1");
        EXPECT_EQ(report["starts"], "1");
        EXPECT_EQ(report["clears"], "1");
        EXPECT_EQ(report["callbacks_after_clear"], "0");
        EXPECT_EQ(report["overflows"], "0");
        EXPECT_GE(Number(report, "callbacks"), 1) << "closed before any half buffer";
        halves += Number(report, "halves");
    }
    std::printf("%d runs closed by %s in %.1f s, %lld half buffers in all\n", kRuns, GetParam().desc,
                static_cast<double>(GetTickCount64() - begin) / 1000.0, halves);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingWhileAcquiring,
                         testing::Values(CloseWay{"Escape", Way::Escape}, CloseWay{"CloseBox", Way::CloseBox},
                                         CloseWay{"SystemMenu", Way::SystemMenu}),
                         [](const testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.desc); });

}  // namespace
