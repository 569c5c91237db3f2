// The trigger's level and position as a user sets them: the marks dragged
// with the mouse, the level typed into "Level..." and nudged with the keys,
// the position chosen from the menu; each read back from the crossing on
// the picture. CH0 alone at 20,000 Sa/s, a 1.5 V sine of 50 Hz on a value
// axis of +-2 V.
#include <gtest/gtest.h>

#include <string>

#include "trigger_scope.h"

namespace {

using namespace trigger_scope;

constexpr const char* kSine = "ch0=sine,50,1.5,0,0";

struct LevelScope : Scope {
    explicit LevelScope(const std::string& sim = kSine) : Scope(sim) {}

    // "Level..." from the menu, opened by the menu key.
    HWND OpenLevelDialog() {
        ChooseByKey(L"tv");
        return driver::WaitForDialog(program, L"Trigger level");
    }
    // The text typed one key at a time over the level shown, then Enter.
    static void Type(HWND box, const std::wstring& text) {
        HWND field = driver::Control(box, IDC_LEVEL_TEXT);
        for (wchar_t c : text) driver::PostChar(field, c);
        driver::PostKey(field, VK_RETURN);
    }
    void TypeLevel(const std::wstring& text) {
        HWND box = OpenLevelDialog();
        ASSERT_NE(box, nullptr) << "no level dialog";
        Type(box, text);
        ASSERT_TRUE(driver::WaitUntil([&] { return !IsWindow(box); })) << "the level dialog stayed open";
    }

    // CH0 started, triggered on, +1 V typed and the pictures crossing it.
    Geometry StartTriggeredAtOneVolt() {
        StartChannelZero();
        const Geometry g = GeometryOf(driver::CapturePlot(dialog));
        ChooseByKey(L"t0");
        TypeLevel(L"1");
        ExpectCrossingAt(g, g.TriggerX(), 1.0);
        return g;
    }

    // Every one of a few pictures crosses `volts` at the column.
    void ExpectCrossingAt(const Geometry& g, int x, double volts) {
        ASSERT_TRUE(driver::WaitUntil([&] {
            const driver::Capture c = driver::CapturePlot(dialog);
            return c.width > 0 && c.At(g.plot.left + 1, g.RowOf(volts)) == kRed;
        })) << "the level mark is not at " << volts << " V";
        Pictures(2);  // those of half buffers under the old settings
        for (const driver::Capture& picture : Pictures(4)) {
            EXPECT_TRUE(RedNear(picture, x, g.RowOf(volts))) << "no crossing of " << volts << " V there";
        }
    }
};

// The level mark, dragged from 0 V up to the row of +1 V: the mark follows,
// and the pictures cross +1 V at the trigger column.
TEST(TriggerLevelOnScreen, DraggingTheLevelMarkMovesTheCrossing) {
    LevelScope scope;
    scope.StartChannelZero();
    const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
    scope.ChooseByKey(L"t0");
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(scope.dialog).At(g.plot.left + 1, g.RowOf(0.0)) == kRed; }));

    driver::DragOnPlot(scope.dialog, POINT{g.plot.left + 2, g.RowOf(0.0)}, POINT{g.plot.left + 2, g.RowOf(1.0)});
    scope.ExpectCrossingAt(g, g.TriggerX(), 1.0);
    const driver::Capture picture = driver::CapturePlot(scope.dialog);
    driver::SaveCapture(picture, "dragged");
    EXPECT_NE(kRed, picture.At(g.plot.left + 1, g.RowOf(0.0))) << "the mark left 0 V";

    // A press beside the marks moves neither.
    const POINT inside{(g.plot.left + g.plot.right) / 2, g.RowOf(-1.0)};
    driver::DragOnPlot(scope.dialog, inside, POINT{inside.x + 100, inside.y + 20});
    scope.ExpectCrossingAt(g, g.TriggerX(), 1.0);
}

// Typed: +1 V, kept through a change of range; then nudged from the keys
// with the plot focused by a click: Page Down a step of 1 V, Up a tenth.
TEST(TriggerLevelOnScreen, ATypedLevelStaysInVoltsAndTheKeysNudgeIt) {
    LevelScope scope;
    const Geometry g = scope.StartTriggeredAtOneVolt();

    ASSERT_EQ(scope.Press(IDC_STOP), driver::Outcome::Handled);
    scope.ChooseRange(1);  // +-2 V: the same level is five times the counts
    ASSERT_EQ(scope.Press(IDC_START), driver::Outcome::Handled);
    scope.ExpectCrossingAt(g, g.TriggerX(), 1.0);

    const POINT centre{(g.plot.left + g.plot.right) / 2, (g.plot.top + g.plot.bottom) / 2};
    driver::DragOnPlot(scope.dialog, centre, centre);  // a click: the plot takes the focus
    HWND plot = scope.Control(IDC_PLOT);
    driver::PostKey(plot, VK_NEXT);
    scope.ExpectCrossingAt(g, g.TriggerX(), 0.0);
    for (int i = 0; i < 5; ++i) driver::PostKey(plot, VK_UP);
    scope.ExpectCrossingAt(g, g.TriggerX(), 0.5);
    driver::SaveCapture(driver::CapturePlot(scope.dialog), "nudged");
}

// "Set level here" takes the row where the menu opened: from the keyboard
// the data area's centre, 0 V; off the data area, over the axis's labels,
// it is greyed and changes nothing.
TEST(TriggerLevelOnScreen, SetLevelHereTakesTheRowWhereTheMenuOpened) {
    LevelScope scope;
    const Geometry g = scope.StartTriggeredAtOneVolt();

    scope.RightClickPlot(POINT{g.plot.left / 2, g.RowOf(-1.0)});
    scope.TryGreyed(L"th");
    scope.ExpectCrossingAt(g, g.TriggerX(), 1.0);

    scope.ChooseByKey(L"th");
    scope.ExpectCrossingAt(g, g.TriggerX(), 0.0);
}

// Beyond the range the level is clamped and the dialog says so; text that
// is no number brings a message and changes nothing; millivolts are read.
TEST(TriggerLevelOnScreen, TheDialogClampsRefusesAndReadsMillivolts) {
    LevelScope scope;
    for (int id : {IDC_CH1, IDC_CH2, IDC_CH3}) scope.Press(id);
    scope.ChooseRange(1);  // +-2 V
    scope.Press(IDC_START);
    ASSERT_TRUE(scope.WaitForTraces());
    const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
    scope.ChooseByKey(L"t0");
    scope.TypeLevel(L"-350m");
    scope.ExpectCrossingAt(g, g.TriggerX(), -0.35);

    HWND box = scope.OpenLevelDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::Text(driver::Control(box, IDC_LEVEL_TEXT)), L"-0.35") << "the level set, as the axis writes it";
    LevelScope::Type(box, L"abc");
    HWND message = driver::WaitForMessageBox(scope.program);
    ASSERT_NE(message, nullptr) << "no message for text that is no number";
    EXPECT_NE(driver::MessageText(message).find(L"number"), std::wstring::npos);
    ASSERT_TRUE(driver::PressOk(scope.program, message));
    ASSERT_TRUE(IsWindow(box)) << "the dialog went";

    LevelScope::Type(box, L"5");
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::Text(driver::Control(box, IDC_LEVEL_TEXT)) == L"2"; }))
        << "not clamped to +2 V";
    EXPECT_NE(driver::Text(driver::Control(box, IDC_LEVEL_NOTE)).find(L"clamped"), std::wstring::npos);
    driver::PostKey(driver::Control(box, IDCANCEL), VK_ESCAPE);
    ASSERT_TRUE(driver::WaitUntil([&] { return !IsWindow(box); }));
    scope.ExpectCrossingAt(g, g.TriggerX(), -0.35);  // cancelled: unchanged

    box = scope.OpenLevelDialog();
    ASSERT_NE(box, nullptr);
    LevelScope::Type(box, L"7");
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::Text(driver::Control(box, IDC_LEVEL_TEXT)) == L"2"; }))
        << "a clamped level is said before it is set";
    driver::PostKey(driver::Control(box, IDC_LEVEL_TEXT), VK_RETURN);
    ASSERT_TRUE(driver::WaitUntil([&] { return !IsWindow(box); }));
    // +2 V, above the sine: Auto shows it untriggered.
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(scope.dialog).At(g.TriggerX(), g.plot.top + 1) != kRed; }));
}

// The window closed, as another program closes it, while the level dialog
// is open: the program ends as always, the card released.
TEST(TriggerLevelOnScreen, ClosingTheWindowWithTheLevelDialogOpenEndsTheProgram) {
    LevelScope scope;
    scope.StartChannelZero();
    ASSERT_NE(scope.OpenLevelDialog(), nullptr);
    ASSERT_TRUE(PostMessageW(scope.dialog, WM_CLOSE, 0, 0));
    ASSERT_EQ(driver::WaitForExit(scope.program), std::optional<DWORD>(0)) << "the program runs on";
    EXPECT_EQ(scope.Report()["released"], "1");
}

// Position 50 % and 90 %: the rising crossing of 0 V sits at that column
// under the tick, a quarter period after the sine's bottom and before its
// top; the tick dragged to 30 % takes the crossing with it.
TEST(TriggerPositionOnScreen, TheCrossingSitsAtTheChosenPosition) {
    LevelScope scope;
    scope.StartChannelZero();
    const Geometry g = GeometryOf(driver::CapturePlot(scope.dialog));
    scope.ChooseByKey(L"t0");
    for (int percent : {50, 90}) {
        SCOPED_TRACE(percent);
        scope.ChooseByKey(percent == 50 ? L"tp5" : L"tp9");
        const int x = g.TriggerXAt(percent);
        ASSERT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(scope.dialog).At(x, g.plot.top + 1) == kRed; }))
            << "no tick at " << percent << " %";
        scope.Pictures(2);
        for (const driver::Capture& picture : scope.Pictures(4)) {
            EXPECT_TRUE(RedNear(picture, x, g.RowOf(0.0)));
            EXPECT_TRUE(RedNear(picture, g.ColumnX(kColumns * percent / 100 - 100), g.RowOf(-1.5)));
            // At 90 % the sine's top lies under the trigger's status line.
            if (percent != 90) {
                EXPECT_TRUE(RedNear(picture, g.ColumnX(kColumns * percent / 100 + 100), g.RowOf(1.5)));
            }
            EXPECT_EQ(kRed, picture.At(x, g.plot.top + 1));
        }
        driver::SaveCapture(driver::CapturePlot(scope.dialog), "position");
    }
    driver::DragOnPlot(scope.dialog, POINT{g.TriggerXAt(90), g.plot.top + 2}, POINT{g.TriggerXAt(30), g.plot.top + 2});
    const int x = g.TriggerXAt(30);
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(scope.dialog).At(x, g.plot.top + 1) == kRed; }))
        << "the tick did not follow";
    scope.Pictures(2);
    for (const driver::Capture& picture : scope.Pictures(4)) {
        EXPECT_TRUE(RedNear(picture, x, g.RowOf(0.0)));
        EXPECT_TRUE(RedNear(picture, g.ColumnX(kColumns * 30 / 100 + 100), g.RowOf(1.5)));
    }
}

}  // namespace
