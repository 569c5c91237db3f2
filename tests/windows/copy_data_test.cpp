// "Copy data" as a user chooses it from the plot's menu, pasted back from
// the clipboard. The simulated module grants exactly 256,000 Sa/s: a half
// buffer holds 25,600 scans and exactly 100 periods of a 1 kHz sine, so
// every picture begins at the sine's phase 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "driver.h"
#include "res/resource.h"
#include "running_program.h"
#include "split_text.h"
#include "test_signals.h"

namespace {

constexpr double kRate = 256000.0;
constexpr int kScansPerHalf = 25600;
constexpr double kCountAt2V = 2.0 / 32768;
constexpr int kRange2V = 1;  // the range list's entry

struct Copier : e2e::RunningProgram {
    // CH0 and CH2 on the +-2 V range.
    explicit Copier(const std::string& sim) : RunningProgram(sim) {
        for (int id : {IDC_CH1, IDC_CH3}) Press(id);
        ChooseRange(kRange2V);
    }
    POINT Centre() const {
        RECT plot{};
        GetClientRect(Control(IDC_PLOT), &plot);
        return POINT{plot.right / 2, plot.bottom / 2};
    }
    // "Copy data" from the menu, and the text that it put on the clipboard.
    std::wstring CopyData() {
        EXPECT_TRUE(driver::ClearClipboard());
        driver::RightClickPlot(dialog, Centre());
        EXPECT_TRUE(driver::ChooseFromMenu(program, dialog, L"d")) << "no menu opened, or it stayed open";
        std::optional<std::wstring> text;
        EXPECT_TRUE(driver::WaitUntil([&] { return (text = driver::ClipboardText()).has_value(); }))
            << "nothing on the clipboard";
        return text.value_or(L"");
    }
};

// A number cell read with the separator it was written with: nothing
// when the cell is no such number, the separator's place included.
std::optional<double> NumberIn(const std::wstring& cell, const std::wstring& separator) {
    const std::size_t at = cell.find(separator);
    if (at == std::wstring::npos) return std::nullopt;
    const std::wstring c = cell.substr(0, at) + L"." + cell.substr(at + separator.size());
    wchar_t* end = nullptr;
    const double value = std::wcstod(c.c_str(), &end);
    if (c.empty() || end != c.c_str() + c.size()) return std::nullopt;
    return value;
}

// The scan lines (the header's left out) of the signals that Copier's
// tests simulate: the times a scan apart, CH0's sine and CH2's level
// within a count, every cell a number with the separator given.
void ExpectTheSimulatedSignals(const std::vector<std::wstring>& lines, const std::wstring& separator) {
    int offTime = 0, offSine = 0, offLevel = 0, malformed = 0;
    for (int s = 0; s < kScansPerHalf; ++s) {
        const std::vector<std::wstring> cells = Split(lines[s + 1], L"\t");
        const std::optional<double> t = cells.size() == 3 ? NumberIn(cells[0], separator) : std::nullopt;
        const std::optional<double> ch0 = cells.size() == 3 ? NumberIn(cells[1], separator) : std::nullopt;
        const std::optional<double> ch2 = cells.size() == 3 ? NumberIn(cells[2], separator) : std::nullopt;
        if (!t || !ch0 || !ch2) {
            ++malformed;
            continue;
        }
        offTime += std::abs(*t - s / kRate) >= 0.5 / kRate;
        offSine += std::abs(*ch0 - (0.2 + 1.5 * std::sin(2 * kPi * s / 256.0))) > 1.01 * kCountAt2V;
        offLevel += std::abs(*ch2 - -0.6) > 1.01 * kCountAt2V;
    }
    EXPECT_EQ(0, malformed);
    EXPECT_EQ(0, offTime);
    EXPECT_EQ(0, offSine);
    EXPECT_EQ(0, offLevel);
}

// Greyed before the first picture; then the text of the shown half
// buffer: its header, a line a scan, the times a scan apart and the volts
// of the simulated signals within a count.
TEST(CopyData, CopyDataPastesTheShownHalfBuffersScans) {
    Copier app("ch0=sine,1000,1.5,0.2,0;ch2=dc,0,0,-0.6,0;rate=256000");
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_TRUE(driver::ClearClipboard());
    driver::RightClickPlot(app.dialog, app.Centre());
    ASSERT_TRUE(driver::TryGreyedMenuItem(app.program, app.dialog, L"d")) << "no menu opened, or it stayed open";
    EXPECT_FALSE(driver::ClipboardText().has_value()) << "copied before any picture";

    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());
    const std::wstring text = app.CopyData();
    std::vector<std::wstring> lines = Split(text, L"\r\n");
    ASSERT_EQ(L"", lines.back()) << "every line ends in CR LF";
    lines.pop_back();
    ASSERT_EQ(static_cast<std::size_t>(kScansPerHalf + 1), lines.size());
    EXPECT_EQ(L"t (s) at 256000 Sa/s\tCH0 (V, \u00B12 V)\tCH2 (V, \u00B12 V)", lines[0]);

    ExpectTheSimulatedSignals(lines, L".");
}

// The user's decimal separator, as the user's settings give it, for the
// programs launched while this lives; the value before is put back. Under
// Wine 8, LC_ALL or LANG in the environment that a Windows process hands to
// the program leave the program's locale as Wine's own start set it; the
// user's choice under HKCU\Control Panel\International (sDecimal), which
// GetLocaleInfoEx reads for the user's default locale, reaches it.
struct UsersDecimalSeparator : driver::UserSetting {
    explicit UsersDecimalSeparator(const std::wstring& separator)
        : UserSetting(L"Control Panel\\International", L"sDecimal", separator) {
        EXPECT_TRUE(set);
    }
};

// In a decimal-comma setting every number takes the comma and the cells
// stay apart by tabs, so that a spreadsheet there reads numbers.
TEST(CopyData, CopyDataTakesTheUsersDecimalSeparator) {
    const UsersDecimalSeparator comma(L",");
    Copier app("ch0=sine,1000,1.5,0.2,0;ch2=dc,0,0,-0.6,0;rate=256000");
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());
    std::vector<std::wstring> lines = Split(app.CopyData(), L"\r\n");
    ASSERT_EQ(static_cast<std::size_t>(kScansPerHalf + 2), lines.size());
    EXPECT_EQ(L"t (s) at 256000 Sa/s\tCH0 (V, \u00B12 V)\tCH2 (V, \u00B12 V)", lines[0]);
    ExpectTheSimulatedSignals(lines, L",");
}

// With noise every half buffer differs: a held picture copies the same
// scans however many half buffers come after it, and once unheld the copy
// is a newer half buffer's.
TEST(CopyData, CopyDataOfAHeldPictureIsWhatItShows) {
    Copier app("ch0=sine,1000,1.5,0.2,0.05;ch2=dc,0,0,-0.6,0.05;rate=256000;report_every=1");
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());

    driver::PostKey(app.Control(IDC_START), VK_PAUSE);
    Sleep(200);
    driver::WaitUntilPainted(app.dialog);
    const std::wstring held = app.CopyData();
    ASSERT_EQ(static_cast<std::size_t>(kScansPerHalf + 2), Split(held, L"\r\n").size());
    const long long transfers = app.Reported("transfers");
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("transfers") >= transfers + 4; }));
    EXPECT_TRUE(held == app.CopyData()) << "the held picture's scans changed";

    driver::PostKey(app.Control(IDC_START), VK_PAUSE);
    const long long unheld = app.Reported("transfers");
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("transfers") >= unheld + 2; }));
    driver::WaitUntilPainted(app.dialog);
    EXPECT_FALSE(held == app.CopyData()) << "unheld, the copy stays the held picture's";
}

}  // namespace
