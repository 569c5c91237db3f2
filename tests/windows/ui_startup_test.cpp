// Start-up as a user meets it: the card choice when several modules are
// attached, and the messages that end the program before its window opens.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "driver.h"
#include "program_texts.h"
#include "res/resource.h"

namespace {

// What the user does in the "Card ID" dialog.
enum class CardChoice { KeepFirst, ChooseSecond, Cancel, Escape, CloseBox };

// The expected ID does double duty: zero or more means the main window opens and the card is
// released once, while -1 means the program ends straight from the dialog.
struct CardCase {
    const char* desc;
    CardChoice choice;
    int registered;  // the card ID the simulator saw registered, -1 for none
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's description in
// a failure instead of its raw bytes.
void PrintTo(const CardCase& row, std::ostream* out) { *out << row.desc; }


class CardDialog : public testing::TestWithParam<CardCase> {};

TEST_P(CardDialog, ListsTheModulesInScanOrderAndRegistersTheChoice) {
    const CardCase& row = GetParam();
    // Each entry is a module type and a card ID. Only the two entries of type 8 are expected in
    // the list, so 4:1 must be missing from it.
    driver::Program program("modules=8:3,4:1,8:0");
    ASSERT_TRUE(program.started);
    HWND dialog = driver::WaitForCardDialog(program);
    ASSERT_NE(dialog, nullptr);
    HWND list = driver::Control(dialog, IDC_CARD_LIST);
    // The order is that of the scan, not of the numbers: 3 stands before 0.
    EXPECT_EQ(driver::ComboItems(list), (std::vector<std::wstring>{L"3", L"0"}));
    EXPECT_EQ(driver::ComboSelection(list), 0);

    switch (row.choice) {
        case CardChoice::KeepFirst:
            EXPECT_EQ(driver::Click(program, dialog, IDOK), driver::Outcome::Handled);
            break;
        case CardChoice::ChooseSecond:
            // The 1 is a position in the list, and the entry there reads "0". A program that
            // registered the position instead of the card ID would report 1 and fail.
            EXPECT_EQ(driver::ChooseComboItem(program, dialog, IDC_CARD_LIST, 1),
                      driver::Outcome::Handled);
            EXPECT_EQ(driver::Click(program, dialog, IDOK), driver::Outcome::Handled);
            break;
        case CardChoice::Cancel:
            EXPECT_EQ(driver::Click(program, dialog, IDCANCEL), driver::Outcome::Handled);
            break;
        case CardChoice::Escape:
            // A posted key is only queued here; whether it closed the dialog shows in the wait for
            // the program's exit below.
            ASSERT_TRUE(driver::PostKey(list, VK_ESCAPE));
            break;
        case CardChoice::CloseBox:
            ASSERT_TRUE(driver::PressCloseBox(dialog));
            break;
    }

    // After an accepted choice the program runs on until its main window is closed, so Escape has
    // to be sent there before waiting for the exit. After a refused choice there is no main window
    // to wait for.
    if (row.registered >= 0) {
        HWND main = driver::WaitForMainDialog(program);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(driver::FindDialog(program, driver::kCardTitle), nullptr);
        ASSERT_TRUE(driver::PostKey(main, VK_ESCAPE));
    }
    // Giving up the choice counts as a normal end: exit code 0 and no message box, the same as
    // after a full run.
    EXPECT_EQ(driver::WaitForExit(program), std::optional<DWORD>(0));
    EXPECT_TRUE(driver::MessageBoxes(program).empty());
    // The report is read after the exit, when the card's release at shutdown can already be
    // counted.
    auto report = driver::ReadReport(program);
    EXPECT_EQ(report["registered"], std::to_string(row.registered));
    EXPECT_EQ(report["released"], row.registered >= 0 ? "1" : "0");
}

// The lambda turns each description into part of the test's name, so descriptions must be unique
// and hold only letters, digits and underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Choices, CardDialog,
    testing::Values(CardCase{"OkKeepsTheFirstListed", CardChoice::KeepFirst, 3},
                    CardCase{"CardIdZeroIsAnOrdinaryChoice", CardChoice::ChooseSecond, 0},
                    CardCase{"Cancel", CardChoice::Cancel, -1},
                    CardCase{"Escape", CardChoice::Escape, -1},
                    CardCase{"CloseBox", CardChoice::CloseBox, -1}),
    [](const testing::TestParamInfo<CardCase>& info) { return std::string(info.param.desc); });

// With a single entry of type 8 there is nothing to choose: the main window comes up directly and
// card 5 is registered, though it is neither the first row nor the lowest ID.
TEST(CardChoice, OneUsb1210AmongOtherModulesIsTakenWithoutAsking) {
    driver::Program program("modules=4:1,8:5,2:0");
    HWND main = driver::WaitForMainDialog(program);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(driver::FindDialog(program, driver::kCardTitle), nullptr);
    ASSERT_TRUE(driver::PostKey(main, VK_ESCAPE));
    EXPECT_EQ(driver::WaitForExit(program), std::optional<DWORD>(0));
    EXPECT_EQ(driver::ReadReport(program)["registered"], "5");
}

// One row covers both paths: the list expected in the dialog, or none, and the card that ends up
// registered either way.
struct ScanCase {
    const char* desc;
    const char* sim;
    std::vector<std::wstring> listed;  // empty: no choice is asked for
    int registered;                     // with OK on the first listed
};
void PrintTo(const ScanCase& row, std::ostream* out) { *out << row.desc; }

class CardScan : public testing::TestWithParam<ScanCase> {};

// Every row the scan fills counts, and a card ID is offered once however
// many rows carry it.
TEST_P(CardScan, EveryRowCountsAndEachCardIdIsListedOnce) {
    const ScanCase& row = GetParam();
    driver::Program program(row.sim);
    ASSERT_TRUE(program.started);
    // With an empty list the dialog step is skipped, and the wait for the main window would fail
    // if the program stopped to ask.
    if (!row.listed.empty()) {
        HWND dialog = driver::WaitForCardDialog(program);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(driver::ComboItems(driver::Control(dialog, IDC_CARD_LIST)), row.listed);
        ASSERT_EQ(driver::Click(program, dialog, IDOK), driver::Outcome::Handled);
    }
    HWND main = driver::WaitForMainDialog(program);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(driver::FindDialog(program, driver::kCardTitle), nullptr);
    EXPECT_TRUE(driver::MessageBoxes(program).empty());
    ASSERT_TRUE(driver::PostKey(main, VK_ESCAPE));
    EXPECT_EQ(driver::WaitForExit(program), std::optional<DWORD>(0));
    EXPECT_EQ(driver::ReadReport(program)["registered"], std::to_string(row.registered));
}

// In the first row the only type 8 module comes ninth, so a scan that stopped after eight rows
// would miss it. Two rows with ID 3 leave one candidate and no question; 3, 0, 3 shrinks to "3",
// "0", keeping the first place of each ID.
INSTANTIATE_TEST_SUITE_P(
    Scans, CardScan,
    testing::Values(ScanCase{"TheNinthModule", "modules=4:0,4:1,4:2,4:3,4:4,4:5,4:6,4:7,8:8", {}, 8},
                    ScanCase{"OneCardIdOnTwoRows", "modules=8:3,8:3", {}, 3},
                    ScanCase{"ACardIdSharedAmongOthers", "modules=8:3,8:0,8:3", {L"3", L"0"}, 3}),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.desc); });

// The message is compared whole, so the error code given to the simulator has to reappear in it
// with its sign.
struct FailureCase {
    const char* desc;
    const char* sim;
    const wchar_t* message;
};
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.desc; }


class StartupFailure : public testing::TestWithParam<FailureCase> {};

// The message belongs to no window, the main window never opens, and once
// the user has read it the program ends with exit code 0.
TEST_P(StartupFailure, ShowsItsMessageAndEnds) {
    const FailureCase& row = GetParam();
    driver::Program program(row.sim);
    ASSERT_TRUE(program.started);
    HWND box = driver::WaitForMessageBox(program);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::MessageText(box), row.message);
    EXPECT_EQ(driver::Text(box), texts::kMessageTitle);
    EXPECT_EQ(driver::OwnerOf(box), nullptr);
    // Checked while the box is still up, before OK lets the program go on to its end.
    EXPECT_EQ(driver::FindDialog(program, driver::kMainTitle), nullptr);
    ASSERT_TRUE(driver::PressOk(program, box));
    EXPECT_EQ(driver::WaitForExit(program), std::optional<DWORD>(0));
    // No card was successfully registered in these cases, so none may be released, not even after
    // the failed registration.
    EXPECT_EQ(driver::ReadReport(program)["released"], "0");
}

// The first two rows make a driver call fail with a code; the last two let the scan succeed, and
// modules of other types give the same message as no modules at all.
INSTANTIATE_TEST_SUITE_P(
    Messages, StartupFailure,
    testing::Values(
        FailureCase{"ScanFails", "fail=UD_Device_Scan:-7",
                    L"UD_Device_Scan() failed, error code = -7"},
        FailureCase{"RegistrationFails", "fail=UD_Register_Card:-201",
                    L"Register_Card Error = -201"},
        FailureCase{"NoUsb1210", "modules=4:0,2:1", texts::kNoModule},
        FailureCase{"NoModuleAtAll", "modules=", texts::kNoModule}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.desc); });

}  // namespace
