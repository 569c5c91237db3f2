// Closing the window while the plot's menu is open, as a taskbar's Close,
// another program or the end of the session closes it: at 2,000,000 Sa/s,
// with the menu opened by a right-click, with its Trigger submenu open too,
// and opened by the menu key; closed by WM_CLOSE, by SC_CLOSE and by the
// session's end. Each time the program ends with exit code 0, and the
// simulated module saw the acquisition cleared and the card released.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "running_program.h"

namespace {

using e2e::RunningProgram;

enum class Opening { Menu, Submenu, MenuKey };
enum class Closing { WmClose, ScClose, EndSession };
constexpr const char* kOpeningNames[] = {"Menu", "Submenu", "MenuKey"};
constexpr const char* kClosingNames[] = {"WmClose", "ScClose", "EndSession"};
void PrintTo(Opening opening, std::ostream* out) { *out << kOpeningNames[static_cast<int>(opening)]; }
void PrintTo(Closing closing, std::ostream* out) { *out << kClosingNames[static_cast<int>(closing)]; }

using Row = std::tuple<Opening, Closing>;

std::string Name(const Row& row) {
    return std::string(kOpeningNames[static_cast<int>(std::get<0>(row))]) + "_" +
           kClosingNames[static_cast<int>(std::get<1>(row))];
}

// Opens the menu as a user does; true once the menus wanted are on screen.
bool OpenMenu(RunningProgram& app, Opening opening) {
    if (opening == Opening::MenuKey) {
        driver::PostKey(app.Control(IDC_START), VK_APPS);
    } else {
        RECT plot{};
        GetClientRect(app.Control(IDC_PLOT), &plot);
        driver::RightClickPlot(app.dialog, POINT{plot.right / 2, plot.bottom / 2});
    }
    if (!driver::WaitUntil([&] { return driver::OpenMenus(app.program) == 1; })) return false;
    if (opening != Opening::Submenu) return true;
    driver::PostChar(app.dialog, L't');  // Trigger
    return driver::WaitUntil([&] { return driver::OpenMenus(app.program) == 2; });
}

// Sent as the system sends them; the program may end before it answers the
// end of the session, so that answer is not waited for.
bool EndSession(HWND dialog) {
    constexpr UINT kAnswerMs = 5000;
    DWORD_PTR mayEnd = FALSE;
    if (!SendMessageTimeoutW(dialog, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, kAnswerMs, &mayEnd) ||
        !mayEnd) {
        return false;
    }
    SendMessageTimeoutW(dialog, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, kAnswerMs, nullptr);
    return true;
}

bool Close(HWND dialog, Closing closing) {
    switch (closing) {
        case Closing::WmClose: return PostMessageW(dialog, WM_CLOSE, 0, 0) != FALSE;
        case Closing::ScClose: return driver::PostSysCommand(dialog, SC_CLOSE);
        case Closing::EndSession: return EndSession(dialog);
    }
    return false;
}

class CloseWithMenuOpen : public testing::TestWithParam<Row> {};

TEST_P(CloseWithMenuOpen, EndsWithZeroAndReleasesTheCard) {
    RunningProgram app;
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(app.SetRate(L"2000000"));
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());
    ASSERT_TRUE(OpenMenu(app, std::get<0>(GetParam()))) << "the menu did not open";

    ASSERT_TRUE(Close(app.dialog, std::get<1>(GetParam())));
    ASSERT_EQ(driver::WaitForExit(app.program), std::optional<DWORD>(0)) << "the program runs on";
    auto report = app.Report();
    EXPECT_EQ(report["released"], "1");
    EXPECT_EQ(report["starts"], "1");
    EXPECT_EQ(report["clears"], "1");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseWithMenuOpen,
                         testing::Combine(testing::Values(Opening::Menu, Opening::Submenu, Opening::MenuKey),
                                          testing::Values(Closing::WmClose, Closing::ScClose, Closing::EndSession)),
                         [](const testing::TestParamInfo<Row>& info) { return Name(info.param); });

}  // namespace
