// What a user can put in that the program must take in its stride: rate
// texts that are a rate, no rate, or only just one, and a long paste; and a
// scan that reports more modules than its table holds.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "running_program.h"

namespace {

using e2e::Number;
using e2e::RunningProgram;

// A rate the module's clock grants exactly, so that after a Start the field,
// and with it the requested rate, still reads it.
constexpr long long kValidRate = 100000;

struct RateText {
    const char* desc;
    std::wstring typed;
    long long requested;  // at the next Start
    bool pasted = false;  // through the clipboard, else typed over the field's text
};
void PrintTo(const RateText& row, std::ostream* out) { *out << row.desc; }

bool PasteInto(HWND field, const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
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

// The field shows whatever was put in; the rate follows it only to valid
// rates, and the next Start asks for that and runs.
TEST_P(RateField, TakesOnlyValidRatesAndTheNextStartRuns) {
    const RateText& row = GetParam();
    RunningProgram app;
    ASSERT_NE(app.dialog, nullptr);
    HWND field = app.Control(IDC_RATE);
    ASSERT_TRUE(app.SetRate(std::to_wstring(kValidRate)));

    if (row.pasted) {
        ASSERT_TRUE(PasteInto(field, row.typed));
    } else {
        ASSERT_TRUE(app.SetRate(row.typed));
    }
    EXPECT_EQ(driver::Text(field), row.typed);

    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    EXPECT_TRUE(app.WaitForTraces());
    ASSERT_EQ(app.Press(IDC_STOP), driver::Outcome::Handled);
    auto report = app.Report();
    EXPECT_EQ(Number(report, "requested_rate"), row.requested);
    const long long granted = Number(report, "granted_rate");
    EXPECT_GE(granted, 1000);
    EXPECT_LE(granted, 2000000);
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
    EXPECT_EQ(app.CloseWithEscape(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RateField,
    testing::Values(RateText{"Empty", L"", kValidRate}, RateText{"Spaces", L"   ", kValidRate},
                    RateText{"Letters", L"fast", kValidRate},
                    RateText{"Negative", L"-5000", kValidRate}, RateText{"Zero", L"0", kValidRate},
                    RateText{"FarBelowTheRange", L"500", kValidRate},
                    RateText{"JustBelowTheRange", L"999", kValidRate},
                    RateText{"BottomOfTheRange", L"1000", 1000},
                    RateText{"InsideTheRange", L"150000", 150000},
                    RateText{"TopOfTheRange", L"2000000", 2000000},
                    RateText{"JustAboveTheRange", L"2000001", kValidRate},
                    RateText{"TwoToTheThirtySecond", L"4294967296", kValidRate},
                    // Read modulo 2^32 it would be 1,000, a valid rate.
                    RateText{"WrapsToAValidRate", L"4294968296", kValidRate},
                    RateText{"ThousandsSeparators", L"1,500,000", 1500000},
                    RateText{"LongPaste", std::wstring(300, L'7'), kValidRate, true},
                    RateText{"LongPasteOfDigitsAndLetters",
                             std::wstring(150, L'5') + std::wstring(150, L'x'), kValidRate, true}),
    [](const testing::TestParamInfo<RateText>& info) { return std::string(info.param.desc); });

// The scan fills the 8 rows it is given and reports all 10 modules; the
// choice lists the 8 it can see and registers the one chosen.
TEST(CardChoiceBeyondItsTable, ListsTheEightModulesOfTheTableAndRegistersTheChosenOne) {
    std::string modules = "modules=";
    for (int card = 0; card < 10; ++card) modules += (card ? ",8:" : "8:") + std::to_string(card);
    driver::Program program(modules);
    ASSERT_TRUE(program.started);
    HWND dialog = driver::WaitForCardDialog(program);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(driver::ComboItems(driver::Control(dialog, IDC_CARD_LIST)),
              (std::vector<std::wstring>{L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7"}));
    ASSERT_EQ(driver::ChooseComboItem(program, dialog, IDC_CARD_LIST, 7), driver::Outcome::Handled);
    ASSERT_EQ(driver::Click(program, dialog, IDOK), driver::Outcome::Handled);

    HWND main = driver::WaitForMainDialog(program);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(driver::PostKey(main, VK_ESCAPE));
    EXPECT_EQ(driver::WaitForExit(program), std::optional<DWORD>(0));
    EXPECT_EQ(driver::ReadReport(program)["registered"], "7");
}

}  // namespace
