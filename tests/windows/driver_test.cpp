// The test driver against a small fixture program of known behaviour, so
// that a fault of the driver is not mistaken for one of the program.
#include <gtest/gtest.h>

#include "driver.h"
#include "driver_fixture.h"

namespace {

constexpr const wchar_t* kFixtureTitle = L"Driver fixture";

std::wstring FixturePath() { return driver::WindowsPath(OSVARO_DRIVER_FIXTURE); }

// Reads the control anew on each call, so a lambda given to WaitUntil can poll it until the
// fixture has caught up.
std::wstring Echo(HWND dialog) { return driver::Text(driver::Control(dialog, FIXTURE_ECHO)); }

// Converts each wide character to a single char on its own, which is right for ASCII text only; a
// folder name with other letters would not survive the conversion.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(Driver, LaunchesWithTheSimulatorSettingsAndReadsTheExitCodeAndReport) {
  driver::Program fixture("colour=00ff00", FixturePath());
  ASSERT_TRUE(fixture.started);
  HWND dialog = driver::WaitForDialog(fixture, kFixtureTitle);
  ASSERT_NE(dialog, nullptr);

  // Esc reaches the dialog manager only through the message loop.
  ASSERT_TRUE(driver::PostKey(driver::Control(dialog, FIXTURE_FIELD), VK_ESCAPE));
  // IDCANCEL is 2, the same number that the report must give as its result below.
  EXPECT_EQ(driver::WaitForExit(fixture), std::optional<DWORD>(IDCANCEL));

  // Read only after the exit has been seen. Indexing the map yields an empty string for a missing
  // key, so an entry absent from the report fails its comparison instead of throwing.
  std::map<std::string, std::string> report = driver::ReadReport(fixture);
  EXPECT_EQ(report["sim"], "colour=00ff00");
  EXPECT_EQ(report["path_first"], Narrow(driver::SimulatorFolder()));
  EXPECT_EQ(report["result"], "2");
}

TEST(Driver, WorksControlsAndSeesTheirEffectAtOnce) {
  driver::Program fixture({}, FixturePath());
  HWND dialog = driver::WaitForDialog(fixture, kFixtureTitle);
  ASSERT_NE(dialog, nullptr);

  // Handled means the click's handler has returned, which is why the check mark and the echo are
  // read straight away, without polling.
  EXPECT_EQ(driver::Click(fixture, dialog, FIXTURE_CHECK), driver::Outcome::Handled);
  EXPECT_TRUE(driver::IsChecked(driver::Control(dialog, FIXTURE_CHECK)));
  EXPECT_EQ(Echo(dialog), L"checked");

  HWND list = driver::Control(dialog, FIXTURE_LIST);
  EXPECT_EQ(driver::ComboItems(list), (std::vector<std::wstring>{L"alpha", L"beta", L"gamma"}));
  EXPECT_EQ(driver::ComboSelection(list), 0);
  // Items count from 0, so 2 picks the third, gamma; the selection started at 0, alpha, so the
  // choice is a real change.
  EXPECT_EQ(driver::ChooseComboItem(fixture, dialog, FIXTURE_LIST, 2), driver::Outcome::Handled);
  EXPECT_EQ(driver::ComboSelection(list), 2);
  EXPECT_EQ(Echo(dialog), L"chose gamma");

  HWND field = driver::Control(dialog, FIXTURE_FIELD);
  ASSERT_TRUE(driver::SetText(field, L"150000"));
  EXPECT_EQ(Echo(dialog), L"typed 150000");
  // Empties the field first, so that the two characters posted next make up the whole text, 42,
  // rather than joining the 150000 set above.
  ASSERT_TRUE(driver::SetText(field, L""));
  ASSERT_TRUE(driver::PostChar(field, L'4'));
  ASSERT_TRUE(driver::PostChar(field, L'2'));
  // Posted characters wait in the fixture's message queue, so the echo may still lag behind when
  // PostChar returns; unlike after SetText, it has to be polled.
  EXPECT_TRUE(driver::WaitUntil([&] { return Echo(dialog) == L"typed 42"; }));

  ASSERT_TRUE(driver::PressCloseBox(dialog));
  EXPECT_EQ(driver::WaitForExit(fixture), std::optional<DWORD>(IDCANCEL));
}

TEST(Driver, ReadsAndClosesMessageBoxesThatHandlersShow) {
  driver::Program fixture({}, FixturePath());
  HWND dialog = driver::WaitForDialog(fixture, kFixtureTitle);
  ASSERT_NE(dialog, nullptr);

  // The handler is still inside MessageBox: the click must not wait for it.
  EXPECT_EQ(driver::Click(fixture, dialog, FIXTURE_BOX_BUTTON), driver::Outcome::MessageBoxShown);
  HWND box = driver::WaitForMessageBox(fixture);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageText(box), L"First line\nsecond line");
  EXPECT_EQ(driver::OwnerOf(box), dialog);
  // The box is up at this point, yet the search by title must still return the dialog and not be
  // misled by the window it owns.
  EXPECT_EQ(driver::FindDialog(fixture, kFixtureTitle), dialog);
  ASSERT_TRUE(driver::PressOk(fixture, box));
  // The handler goes on only once its MessageBox call returns, so its echo may come a little after
  // the press and is polled.
  EXPECT_TRUE(driver::WaitUntil([&] { return Echo(dialog) == L"box closed"; }));
  EXPECT_TRUE(driver::MessageBoxes(fixture).empty());

  // The command is only posted, so the box appears at some later moment and has to be waited for.
  ASSERT_TRUE(driver::PostSysCommand(dialog, FIXTURE_ABOUT));
  box = driver::WaitForMessageBox(fixture);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageText(box), L"About the fixture");
  EXPECT_TRUE(driver::PressOk(fixture, box));
}

TEST(Driver, GivesUpOnAHandlerThatDoesNotReturnInTime) {
  driver::Program fixture({}, FixturePath());
  HWND dialog = driver::WaitForDialog(fixture, kFixtureTitle);
  ASSERT_NE(dialog, nullptr);
  // The last argument limits the wait to 200 ms; the handler behind this button runs longer, so
  // the click must come back with TimedOut instead of blocking the test.
  EXPECT_EQ(driver::Click(fixture, dialog, FIXTURE_HANG_BUTTON, 200), driver::Outcome::TimedOut);
}

TEST(Driver, CapturesAWindowThatAnotherCovers) {
  // Both fixtures open at the same place; the first lies under the second.
  driver::Program below("colour=ff0000", FixturePath());
  HWND covered = driver::WaitForDialog(below, kFixtureTitle);
  ASSERT_NE(covered, nullptr);
  driver::Program above("colour=00ff00", FixturePath());
  ASSERT_NE(driver::WaitForDialog(above, kFixtureTitle), nullptr);

  driver::Capture picture = driver::CaptureControl(covered, FIXTURE_PICTURE);
  ASSERT_GT(picture.width, 2);
  ASSERT_GT(picture.height, 0);
  // The left half shows the colour from the settings, the right half blue. With a width of 100,
  // middle is 50, so columns 49 and 50 are probed on either side of the border. The width check
  // above keeps middle - 1 from going negative.
  const int middle = picture.width / 2;
  // The covering fixture was started with 00ff00, so red here shows that the pixels come from the
  // covered window and not from what the screen displays.
  EXPECT_EQ(picture.At(0, 0), 0xFF0000u);
  EXPECT_EQ(picture.At(middle - 1, picture.height - 1), 0xFF0000u);
  EXPECT_EQ(picture.At(middle, 0), 0x0000FFu);
  EXPECT_EQ(picture.At(picture.width - 1, picture.height - 1), 0x0000FFu);
  EXPECT_FALSE(driver::SaveCapture(picture, "picture").empty());
}

TEST(Driver, CountsTheGdiObjectsAndMemoryAProgramHolds) {
  driver::Program fixture({}, FixturePath());
  HWND dialog = driver::WaitForDialog(fixture, kFixtureTitle);
  ASSERT_NE(dialog, nullptr);
  // The first click also makes what painting a pressed button keeps.
  ASSERT_EQ(driver::Click(fixture, dialog, FIXTURE_LEAK_BUTTON), driver::Outcome::Handled);
  // Both baselines are taken after the warm-up click, so the differences below belong to the
  // second click alone.
  const int objectsBefore = driver::GdiObjects(fixture);
  const long long bytesBefore = driver::PrivateBytes(fixture);
  if (driver::kCountsGdiObjects) {
    ASSERT_GE(objectsBefore, 0);
  }
  ASSERT_GT(bytesBefore, 0);

  ASSERT_EQ(driver::Click(fixture, dialog, FIXTURE_LEAK_BUTTON), driver::Outcome::Handled);
  if (driver::kCountsGdiObjects) {
    EXPECT_EQ(driver::GdiObjects(fixture), objectsBefore + 10);
  }
  // 32 << 20 is 33,554,432 bytes, or 32 MiB. The check is a lower bound because the process may
  // commit more than the handler asks for, whereas the GDI object count must match exactly.
  EXPECT_GE(driver::PrivateBytes(fixture), bytesBefore + (32 << 20));
}

TEST(Driver, EndsAProgramThatOutlivesItsLifetime) {
  // Nothing here closes the fixture: the lifetime of 500 ms has to run out, and the exit code then
  // tells a forced end from an ordinary one.
  driver::Program fixture({}, FixturePath(), 500);
  ASSERT_TRUE(fixture.started);
  EXPECT_EQ(driver::WaitForExit(fixture), std::optional<DWORD>(driver::kKilledExitCode));
}

}  // namespace
