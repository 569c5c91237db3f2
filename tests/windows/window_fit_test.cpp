// The main window at start, on a 1,280 × 1,024 screen at 96, 144 and 192 DPI
// (the prefix's LogPixels, which each program reads as it starts): the
// window lies within the screen's work area, every control within the
// window, and the plot shows a run. At 192 DPI the window as laid out is
// wider than the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

#include "running_program.h"

namespace {

using e2e::RunningProgram;

// The DPI that programs started while this lives take; the prefix's own
// setting comes back afterwards. Other programs started meanwhile would take
// it too: the test runs alone.
struct PrefixDpi : driver::UserSetting {
    explicit PrefixDpi(DWORD dpi) : UserSetting(L"Control Panel\\Desktop", L"LogPixels", dpi) {
        EXPECT_TRUE(set);
    }
};

bool Inside(const RECT& r, const RECT& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") to (" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

BOOL CALLBACK ExpectInsideParent(HWND control, LPARAM clientOnScreen) {
    RECT r{};
    GetWindowRect(control, &r);
    EXPECT_TRUE(Inside(r, *reinterpret_cast<const RECT*>(clientOnScreen)))
        << "control " << GetDlgCtrlID(control) << " at " << Text(r);
    return TRUE;
}

TEST(WindowFit, TheWindowAndItsControlsLieWithinTheWorkAreaAtEveryDpi) {
    // The client area at 96 DPI; the others grow with the DPI, by a little
    // more where the font's size rounds up.
    constexpr int kClientWidthAt96 = 639;
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        const PrefixDpi prefixDpi(static_cast<DWORD>(dpi));
        RunningProgram app("ch0=sine,50,1.5,0,0");
        ASSERT_NE(app.dialog, nullptr);

        RECT client{};
        GetClientRect(app.dialog, &client);
        ASSERT_GE(client.right, MulDiv(kClientWidthAt96 - 10, dpi, 96)) << "the program did not take the DPI";
        if (dpi == 96) {
            EXPECT_EQ(kClientWidthAt96, client.right) << "a window that fits keeps its size";
        }
        RECT work{};
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
        RECT window{};
        GetWindowRect(app.dialog, &window);
        EXPECT_TRUE(Inside(window, work)) << "the window lies at " << Text(window) << ", the work area " << Text(work);
        MapWindowPoints(app.dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
        EnumChildWindows(app.dialog, ExpectInsideParent, reinterpret_cast<LPARAM>(&client));

        ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
        EXPECT_TRUE(app.WaitForTraces());
        driver::SaveCapture(driver::CaptureWindow(app.dialog), std::to_string(dpi) + "dpi");
        EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
    }
}

}  // namespace
