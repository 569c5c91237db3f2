// What a user can put in that the program must take in its stride: rate
// texts that are a rate, no rate, or only just one, typed key by key and
// pasted; and a scan that reports more modules than its table holds.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "running_program.h"

namespace {

using e2e::Number;
using e2e::RunningProgram;

// What a Start with a text that is no number shows.
const wchar_t* const kNoRate = L"The sample rate must be a whole number from 1,000 to 2,000,000 samples per second.";

enum class Input { Keys, Paste };

struct RateText {
    const char* desc;
    std::wstring text;
    long long requested;     // at Start; 0: no start, the message instead
    const wchar_t* shown;    // the field after Start; null: not checked
    Input input = Input::Keys;
};
void PrintTo(const RateText& row, std::ostream* out) { *out << row.desc; }

// Empties the field and types text into it one key at a time, as a user
// does: the field changes, and tells its dialog, after every key.
bool TypeInto(HWND field, const std::wstring& text) {
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(field, EM_SETSEL, 0, -1, SMTO_NORMAL, driver::kWaitMs, &ignored)) return false;
    if (!driver::PostChar(field, L'\b')) return false;
    for (wchar_t key : text)
        if (!driver::PostChar(field, key)) return false;
    return driver::WaitUntil([&] { return driver::Text(field) == text; });
}

// The clipboard is one for every program in the prefix: tests that run at
// the same time take turns, each from placing its text to the paste.
struct ClipboardTurn {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"osvaro-tests-clipboard");
    bool held = mutex != nullptr && WaitForSingleObject(mutex, driver::kWaitMs) == WAIT_OBJECT_0;
    ~ClipboardTurn() {
        if (held) ReleaseMutex(mutex);
        if (mutex != nullptr) CloseHandle(mutex);
    }
};

bool PasteInto(HWND field, const std::wstring& text) {
    const ClipboardTurn turn;
    if (!turn.held || !OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!placed) GlobalFree(memory);
    }
    CloseClipboard();
    DWORD_PTR ignored = 0;
    return placed &&
           SendMessageTimeoutW(field, EM_SETSEL, 0, -1, SMTO_NORMAL, driver::kWaitMs, &ignored) != 0 &&
           SendMessageTimeoutW(field, WM_PASTE, 0, 0, SMTO_NORMAL, driver::kWaitMs, &ignored) != 0;
}

class RateField : public testing::TestWithParam<RateText> {};

// The field shows whatever was put in, and each key's in-between text is a
// rate of its own (5, 50, ... on the way to 5000000). Start asks for the
// number the whole text holds, within the module's rates, and runs; text
// that is no number is named by a message and starts nothing, and the next
// Start with a rate runs.
TEST_P(RateField, StartTakesTheWholeTextWithinTheModulesRatesOrNamesThem) {
    const RateText& row = GetParam();
    RunningProgram app;
    ASSERT_NE(app.dialog, nullptr);
    HWND field = app.Control(IDC_RATE);
    ASSERT_TRUE(row.input == Input::Keys ? TypeInto(field, row.text) : PasteInto(field, row.text));
    EXPECT_EQ(driver::Text(field), row.text);

    long long requested = row.requested;
    if (requested == 0) {
        ASSERT_EQ(app.Press(IDC_START), driver::Outcome::MessageBoxShown);
        EXPECT_EQ(app.AnswerMessage(), kNoRate);
        EXPECT_EQ(driver::Text(field), row.text);
        EXPECT_EQ(app.Reported("starts"), -1) << "no clear, no start";
        requested = 100000;
        ASSERT_TRUE(TypeInto(field, L"100000"));
    }
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    if (row.shown != nullptr) {
        EXPECT_EQ(driver::Text(field), row.shown);
    }
    EXPECT_TRUE(app.WaitForTraces());
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    auto report = app.Report();
    EXPECT_EQ(Number(report, "requested_rate"), requested);
    EXPECT_EQ(Number(report, "starts"), 1);
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RateField,
    testing::Values(
        RateText{"FiveMillion", L"5000000", 2000000, L"2,000,000"},
        RateText{"JustAboveTheTop", L"2000001", 2000000, L"2,000,000"},
        RateText{"EightDigits", L"12345678", 2000000, L"2,000,000"},
        RateText{"TwoToTheThirtySecond", L"4294967296", 2000000, L"2,000,000"},
        // Read modulo 2^32 it would be 1,000.
        RateText{"WouldWrapToTheBottom", L"4294968296", 2000000, L"2,000,000"},
        RateText{"TopOfTheRange", L"2000000", 2000000, nullptr},
        RateText{"BottomOfTheRange", L"1000", 1000, nullptr},
        RateText{"InRange", L"150000", 150000, nullptr},
        RateText{"ThousandsSeparators", L"1,500,000", 1500000, nullptr},
        RateText{"JustBelowTheBottom", L"999", 1000, L"1,000"},
        RateText{"FarBelowTheBottom", L"500", 1000, L"1,000"},
        RateText{"Zero", L"0", 1000, L"1,000"},
        RateText{"Negative", L"-5000", 1000, L"1,000"},
        RateText{"Letters", L"fast", 0, nullptr},
        RateText{"Empty", L"", 0, nullptr},
        RateText{"Spaces", L"   ", 0, nullptr},
        RateText{"AUnitAfterIt", L"20k", 0, nullptr},
        RateText{"AFraction", L"1500.5", 0, nullptr},
        RateText{"LongPaste", std::wstring(300, L'7'), 2000000, L"2,000,000", Input::Paste},
        RateText{"LongPasteOfDigitsAndLetters", std::wstring(150, L'5') + std::wstring(150, L'x'), 0, nullptr,
                 Input::Paste}),
    [](const testing::TestParamInfo<RateText>& info) { return std::string(info.param.desc); });

// A click into the field, which gives it the focus; handled before the
// keys that follow are selected and typed.
bool ClickInto(HWND field) {
    const LPARAM point = MAKELPARAM(4, 4);
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(field, WM_LBUTTONDOWN, MK_LBUTTON, point, SMTO_NORMAL, driver::kWaitMs, &ignored) &&
           SendMessageTimeoutW(field, WM_LBUTTONUP, 0, point, SMTO_NORMAL, driver::kWaitMs, &ignored);
}

// Leaving the field holds a number beyond the module's rates at the limit,
// before any Start; text that is no number stays for Start to report. The
// text is put in whole and the field clicked into afterwards: should a
// window of a test beside this one take the focus away while keys were
// typed, leaving the field would rightly hold an in-between text.
TEST(LeavingTheRateField, HoldsTheNumberWithinTheModulesRatesAndLeavesOtherTextForStart) {
    RunningProgram app;
    ASSERT_NE(app.dialog, nullptr);
    HWND field = app.Control(IDC_RATE);
    ASSERT_TRUE(app.SetRate(L"5000000"));
    ASSERT_TRUE(ClickInto(field));
    ASSERT_TRUE(driver::PostKey(field, VK_TAB));
    EXPECT_TRUE(driver::WaitUntil([&] { return app.RateText() == L"2,000,000"; }))
        << testing::PrintToString(app.RateText());

    ASSERT_TRUE(app.SetRate(L"fast"));
    ASSERT_TRUE(ClickInto(field));
    ASSERT_TRUE(driver::PostKey(field, VK_TAB));
    ASSERT_TRUE(driver::WaitUntilPainted(app.dialog));
    EXPECT_EQ(app.RateText(), L"fast");
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

// The scan fills the 64 rows of its table and reports all 70 modules; the
// choice lists the 64 it can see and registers the one chosen.
TEST(CardChoiceBeyondItsTable, ListsTheModulesOfTheTableAndRegistersTheChosenOne) {
    std::string modules = "modules=";
    std::vector<std::wstring> listed;
    for (int card = 0; card < 70; ++card) {
        modules += (card ? ",8:" : "8:") + std::to_string(card);
        if (card < 64) listed.push_back(std::to_wstring(card));
    }
    driver::Program program(modules);
    ASSERT_TRUE(program.started);
    HWND dialog = driver::WaitForCardDialog(program);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(driver::ComboItems(driver::Control(dialog, IDC_CARD_LIST)), listed);
    ASSERT_EQ(driver::ChooseComboItem(program, dialog, IDC_CARD_LIST, 63), driver::Outcome::Handled);
    ASSERT_EQ(driver::Click(program, dialog, IDOK), driver::Outcome::Handled);

    HWND main = driver::WaitForMainDialog(program);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(driver::PostKey(main, VK_ESCAPE));
    EXPECT_EQ(driver::WaitForExit(program), std::optional<DWORD>(0));
    EXPECT_EQ(driver::ReadReport(program)["registered"], "63");
}

}  // namespace
