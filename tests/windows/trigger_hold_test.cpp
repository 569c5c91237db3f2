// The trigger and Hold as a user works them: the plot's context menu opened
// with a right-click or the menu key and walked with its mnemonics, and the
// pictures read back from the window. CH0 alone, at 20,000 Sa/s: one scan
// per column, 1,792 columns over the data area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trigger_scope.h"

namespace {

using namespace trigger_scope;

// A sine of 50 Hz drifts against the 89.6 ms half buffers: untriggered, its
// first crossing of 0 V moves from picture to picture; triggered on CH0's
// rising edge at 0 V it stays at the trigger column, under the tick.
TEST(TriggerOnScreen, RisingEdgeHoldsTheCrossingAtOneColumnWhileOffItWanders) {
    Scope scope("ch0=sine,50,1.5,0,0");
    scope.StartChannelZero();
    const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
    const int zeroRow = g.RowOf(0.0);

    std::vector<int> untriggered;
    for (const driver::Capture& picture : scope.Pictures(20)) untriggered.push_back(FirstCrossingX(picture, g, zeroRow));
    EXPECT_GE(Spread(untriggered), 10) << "the untriggered crossing should wander";

    scope.ChooseByKey(L"t0");  // Trigger, CH0; rising, Auto and 0 V are the defaults
    scope.Pictures(3);         // the pictures of the half buffers before
    std::vector<int> triggered;
    const std::vector<driver::Capture> pictures = scope.Pictures(20);
    for (const driver::Capture& picture : pictures) triggered.push_back(FirstCrossingX(picture, g, zeroRow));
    for (int x : triggered) EXPECT_NEAR(g.TriggerX(), x, 1);
    driver::SaveCapture(pictures.back(), "rising");

    // The marks: a tick at the top at the trigger column, the level at the left edge.
    const driver::Capture& last = pictures.back();
    EXPECT_EQ(kRed, last.At(g.TriggerX(), g.plot.top + 1));
    EXPECT_EQ(kRed, last.At(g.plot.left + 1, zeroRow));
    // Rising: a quarter period (5 ms, 100 columns) after the crossing the sine is at its top.
    EXPECT_EQ(kRed, last.At(g.ColumnX(kColumns / 10 + 100), g.RowOf(1.5)));

    scope.ChooseByKey(L"te");  // Falling edge: the opposite half period
    scope.Pictures(3);
    const driver::Capture falling = scope.Pictures(1).back();
    driver::SaveCapture(falling, "falling");
    EXPECT_NEAR(g.TriggerX(), FirstCrossingX(falling, g, zeroRow), 1);
    EXPECT_EQ(kRed, falling.At(g.ColumnX(kColumns / 10 + 100), g.RowOf(-1.5)));

    scope.ChooseByKey(L"to");  // Off: no marks
    scope.Pictures(3);
    const driver::Capture off = scope.Pictures(1).back();
    EXPECT_NE(kRed, off.At(g.TriggerX(), g.plot.top + 1));
}

// The sine becomes a flat 0 V after 40 half buffers (3.6 s): Auto then
// shows the flat line, Normal keeps the last triggered picture.
TEST(TriggerOnScreen, NormalKeepsTheLastTriggeredPictureWhenTheSignalStopsCrossing) {
    struct Row {
        const char* desc;
        const wchar_t* mode;
        bool kept;
    };
    for (const Row& row : {Row{"Auto", L"ta", false}, Row{"Normal", L"tn", true}}) {
        SCOPED_TRACE(row.desc);
        Scope scope("ch0=sine,50,1.5,0,0;still_after=40;report_every=1");
        scope.StartChannelZero();
        const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
        const POINT centre{(g.plot.left + g.plot.right) / 2, (g.plot.top + g.plot.bottom) / 2};
        scope.ChooseAt(centre, L"t0");
        scope.ChooseAt(centre, row.mode);
        ASSERT_TRUE(driver::WaitUntil([&] {
            const driver::Capture c = driver::CapturePlot(scope.dialog);
            return c.width > 0 && c.At(g.TriggerX(), g.plot.top + 1) == kRed;
        })) << "no triggered picture";
        ASSERT_LT(scope.Transfers(), 36) << "the machine was too slow to see the sine triggered";

        ASSERT_TRUE(driver::WaitUntil([&] { return scope.Transfers() >= 44; }));
        const driver::Capture first = scope.Pictures(1).back();
        ASSERT_TRUE(driver::WaitUntil([&] { return scope.Transfers() >= 50; }));
        const driver::Capture later = scope.Pictures(1).back();
        driver::SaveCapture(later, row.desc);
        if (row.kept) {
            EXPECT_TRUE(first.pixels == later.pixels) << "the picture changed: " << Difference(first, later);
            EXPECT_EQ(kRed, later.At(g.TriggerX(), g.plot.top + 1)) << "the mark stays";
            EXPECT_GT(RedRowSpan(later, g), 100) << "the sine stays";
        } else {
            EXPECT_LE(RedRowSpan(later, g), 2) << "a flat line";
            EXPECT_NE(kRed, later.At(g.TriggerX(), g.plot.top + 1)) << "untriggered: no mark";
        }
    }
}

// Single, chosen before Start: the first triggered picture stops the
// acquisition and stays, held; unticking Hold leaves it, as the picture of
// the stopped run.
TEST(TriggerOnScreen, SingleStopsTheAcquisitionAfterOneTriggeredPictureAndHoldsIt) {
    Scope scope("ch0=sine,50,1.5,0,0");
    for (int id : {IDC_CH1, IDC_CH2, IDC_CH3}) scope.Press(id);
    const driver::Capture idle = driver::CapturePlot(scope.dialog);
    const Geometry g = GeometryOf(idle);
    const POINT centre{(g.plot.left + g.plot.right) / 2, (g.plot.top + g.plot.bottom) / 2};
    scope.ChooseAt(centre, L"t0");
    scope.ChooseAt(centre, L"ts");
    scope.Press(IDC_START);
    ASSERT_TRUE(driver::WaitUntil([&] { return scope.Reported("clears") == 1; })) << "the acquisition runs on";
    EXPECT_EQ(1, scope.Reported("starts"));

    driver::WaitUntilPainted(scope.dialog);
    const driver::Capture shot = driver::CapturePlot(scope.dialog);
    driver::SaveCapture(shot, "single");
    EXPECT_EQ(kRed, shot.At(g.TriggerX(), g.plot.top + 1));
    EXPECT_NEAR(g.TriggerX(), FirstCrossingX(shot, g, g.RowOf(0.0)), 1);
    // Painted again, as when the window is uncovered: still the same picture.
    scope.RepaintPlot();
    EXPECT_TRUE(shot.pixels == driver::CapturePlot(scope.dialog).pixels);
    EXPECT_EQ(1, scope.Reported("clears"));

    scope.ChooseAt(centre, L"h");  // Hold was ticked: unticked, the picture stays
    ASSERT_TRUE(driver::WaitUntilPainted(scope.dialog));
    const driver::Capture unheld = driver::CapturePlot(scope.dialog);
    EXPECT_TRUE(shot.pixels == unheld.pixels) << Difference(shot, unheld);
}

// Pause holds the picture while the half buffers go on being processed;
// unticking Hold in the menu shows the newest pictures again.
TEST(HoldOnScreen, KeepsThePictureWhileHalfBuffersGoOnBeingProcessed) {
    Scope scope("ch0=sine,50,1.5,0,0;report_every=1");
    scope.StartChannelZero();
    driver::PostKey(driver::Control(scope.dialog, IDC_START), VK_PAUSE);
    Sleep(200);
    driver::WaitUntilPainted(scope.dialog);
    const driver::Capture held = driver::CapturePlot(scope.dialog);
    const long long before = scope.Transfers();
    ASSERT_TRUE(driver::WaitUntil([&] { return scope.Transfers() >= before + 6; }));
    const std::vector<driver::Capture> pictures = scope.Pictures(4);
    driver::SaveCapture(held, "held");
    for (const driver::Capture& picture : pictures) {
        EXPECT_TRUE(held.pixels == picture.pixels) << "the held picture changed: " << Difference(held, picture);
    }
    driver::SaveCapture(pictures.back(), "held-later");

    const Geometry g = GeometryOf(held);
    scope.ChooseAt(POINT{g.plot.left + 100, g.plot.top + 50}, L"h");
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(scope.dialog).pixels != held.pixels; }))
        << "unticked, the pictures move on";

    // Held again, then stopped: unticked, the held picture stays as the
    // stopped run's.
    driver::PostKey(driver::Control(scope.dialog, IDC_START), VK_PAUSE);
    Sleep(200);
    driver::WaitUntilPainted(scope.dialog);
    const driver::Capture heldAgain = driver::CapturePlot(scope.dialog);
    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    scope.ChooseAt(POINT{g.plot.left + 100, g.plot.top + 50}, L"h");
    driver::WaitUntilPainted(scope.dialog);
    const driver::Capture stopped = driver::CapturePlot(scope.dialog);
    EXPECT_TRUE(heldAgain.pixels == stopped.pixels) << Difference(heldAgain, stopped);
    EXPECT_GT(RedRowSpan(stopped, g), 100) << "the sine stays";
}

// "Set level here" at the row of +1 V: the level mark moves there, and the
// picture crosses +1 V at the trigger column.
TEST(TriggerOnScreen, SetLevelHereTakesTheLevelThatThePointMapsTo) {
    Scope scope("ch0=sine,50,1.5,0,0");
    scope.StartChannelZero();
    const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
    const POINT centre{(g.plot.left + g.plot.right) / 2, (g.plot.top + g.plot.bottom) / 2};
    scope.ChooseAt(centre, L"t0");
    const int oneVolt = g.RowOf(1.0);
    scope.ChooseAt(POINT{g.plot.left + 200, oneVolt}, L"th");
    driver::Capture picture;
    ASSERT_TRUE(driver::WaitUntil([&] {
        picture = driver::CapturePlot(scope.dialog);
        return picture.width > 0 && picture.At(g.plot.left + 1, oneVolt) == kRed;
    })) << "the level mark is not at +1 V";
    driver::SaveCapture(picture, "level");
    EXPECT_NE(kRed, picture.At(g.plot.left + 1, g.RowOf(0.0))) << "the mark left 0 V";
    for (const driver::Capture& later : scope.Pictures(5)) {
        EXPECT_TRUE(RedNear(later, g.TriggerX(), oneVolt)) << "no crossing of +1 V at the trigger column";
    }

    scope.ChooseAt(centre, L"tl");  // Level 0 V
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(scope.dialog).At(g.plot.left + 1, g.RowOf(0.0)) == kRed; }));
}

// CH0 and CH1 acquired: CH2 is greyed and choosing it changes nothing,
// while CH1 moves the marks to its colour.
TEST(TriggerOnScreen, ChannelsThatTheAcquisitionLacksAreGreyed) {
    Scope scope("ch0=sine,50,1.5,0,0;ch1=square,20,1,0.2,0");
    for (int id : {IDC_CH2, IDC_CH3}) scope.Press(id);
    scope.Press(IDC_START);
    ASSERT_TRUE(scope.WaitForTraces());
    const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
    const POINT centre{(g.plot.left + g.plot.right) / 2, (g.plot.top + g.plot.bottom) / 2};
    const auto tick = [&] { return driver::CapturePlot(scope.dialog).At(g.TriggerX(), g.plot.top + 1); };
    scope.ChooseAt(centre, L"t0");
    ASSERT_TRUE(driver::WaitUntil([&] { return tick() == kRed; }));

    scope.RightClickPlot(centre);
    scope.TryGreyed(L"t2");
    scope.Pictures(3);
    EXPECT_EQ(kRed, tick()) << "CH2 was chosen";

    scope.ChooseAt(centre, L"t1");
    EXPECT_TRUE(driver::WaitUntil([&] { return tick() == kYellow; }));
}

}  // namespace
