// Where a check box's measurements open: below the four check boxes, and
// above them when the window sits at the screen's bottom edge; never over a
// box, always within the work area. The mouse rests on CH0 and on CH3, the
// top and the bottom box.
#include <gtest/gtest.h>

#include <string>

#include "running_program.h"

namespace {

using e2e::RunningProgram;

bool Overlap(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

bool Inside(const RECT& r, const RECT& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

struct Hover {
    RunningProgram running{"ch0=sine,1000,1.5,0.2,0;ch3=sine,500,1,0,0;rate=256000"};

    Hover() { EXPECT_EQ(running.Press(IDC_START), driver::Outcome::Handled); }
    // The pointer leaves the window, as it found it.
    ~Hover() { SetCursorPos(0, 0); }

    // The rectangle of the tooltip that shows `channel`'s measurements once
    // the mouse rests on its box, coming from a few pixels off as a hand
    // does; empty when none came, after asking again as a user would.
    RECT TipOver(int channel) {
        HWND box = running.Control(IDC_CH0 + channel);
        RECT client{};
        GetClientRect(box, &client);
        const POINT centre{client.right / 2, client.bottom / 2};
        const std::wstring start = L"CH" + std::to_wstring(channel) + L"\n";
        for (int attempt = 0; attempt < 4; ++attempt) {
            EXPECT_TRUE(driver::MovePointer(box, POINT{centre.x - 3, centre.y - 3}));
            EXPECT_TRUE(driver::MovePointer(box, centre));
            RECT tip{};
            const bool shown = driver::WaitUntil(
                [&] {
                    for (HWND window : driver::ShownTooltipWindows(running.program)) {
                        // A tip that is still being laid out has no size yet.
                        if (driver::Text(window).rfind(start, 0) != 0 || !GetWindowRect(window, &tip)) continue;
                        return IsRectEmpty(&tip) == FALSE;
                    }
                    return false;
                },
                5000);
            if (shown) return tip;
        }
        return RECT{};
    }

    RECT Boxes() const {
        RECT all{};
        for (int id = IDC_CH0; id <= IDC_CH3; ++id) {
            RECT box{};
            GetWindowRect(running.Control(id), &box);
            UnionRect(&all, &all, &box);
        }
        return all;
    }
};

TEST(TooltipPlacement, MeasurementsOpenBelowTheCheckBoxesOrAboveThemAtTheScreensBottomEdge) {
    Hover hover;
    ASSERT_NE(hover.running.dialog, nullptr);
    ASSERT_TRUE(hover.running.WaitForTraces());
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    for (const bool atBottom : {false, true}) {
        SCOPED_TRACE(atBottom ? "window at the bottom edge" : "window where it opened");
        if (atBottom) {
            RECT window{};
            GetWindowRect(hover.running.dialog, &window);
            ASSERT_TRUE(SetWindowPos(hover.running.dialog, nullptr, window.left, work.bottom - (window.bottom - window.top),
                                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
            ASSERT_TRUE(driver::WaitUntil([&] {
                RECT moved{};
                return GetWindowRect(hover.running.dialog, &moved) && moved.bottom == work.bottom;
            }));
        }
        const RECT boxes = hover.Boxes();
        for (const int channel : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "CH" << channel);
            const RECT tip = hover.TipOver(channel);
            ASSERT_FALSE(IsRectEmpty(&tip)) << "no tooltip";
            EXPECT_FALSE(Overlap(tip, boxes)) << "the tooltip covers a check box";
            EXPECT_TRUE(Inside(tip, work));
            if (atBottom) {
                EXPECT_LE(tip.bottom, boxes.top) << "below the boxes, where no tip fits";
            } else {
                EXPECT_GE(tip.top, boxes.bottom);
            }
        }
    }
}

}  // namespace
