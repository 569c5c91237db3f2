// Enter in the rate field, as a user presses it after typing a rate: the
// typed rate is read and shown as leaving the field shows it (a rate beyond
// the module's is replaced by the nearer limit), and nothing else happens:
// no acquisition starts, none that runs is restarted, no message shows.
#include <gtest/gtest.h>

#include <string>

#include "running_program.h"

namespace {

using e2e::RunningProgram;

// Types over the field's whole text, one key at a time, then Enter.
void TypeAndEnter(RunningProgram& app, const std::wstring& typed) {
    HWND field = app.Control(IDC_RATE);
    PostMessageW(field, EM_SETSEL, 0, -1);
    for (wchar_t key : typed) driver::PostChar(field, key);
    driver::PostKey(field, VK_RETURN);
}

TEST(RateFieldEnter, ShowsTheTypedRateHeldWithinTheModulesRatesAndStartsNothing) {
    struct Row {
        const char* desc;
        const wchar_t* typed;
        const wchar_t* shown;
    };
    const Row rows[] = {
        {"above the top", L"3000000", L"2,000,000"},
        {"below the bottom", L"500", L"1,000"},
        {"within the rates: as typed", L"150000", L"150000"},
        {"no number: as typed, for Start to report", L"12a", L"12a"},
    };
    RunningProgram app("report_every=1");
    ASSERT_NE(app.dialog, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        TypeAndEnter(app, row.typed);
        EXPECT_TRUE(driver::WaitUntil([&] { return app.RateText() == row.shown; }))
            << "the field shows " << testing::PrintToString(app.RateText());
        ASSERT_TRUE(driver::WaitUntilPainted(app.dialog));
        EXPECT_TRUE(driver::MessageBoxes(app.program).empty()) << "a message box opened";
    }
    Sleep(4 * 110);  // long enough for a started run's first pictures
    EXPECT_EQ(0, e2e::CountColour(driver::CapturePlot(app.dialog), e2e::TraceColour(0))) << "a run started";
    EXPECT_LE(app.Reported("starts"), 0);
}

// While a run goes on, Enter leaves it running at its rate; the next Start
// asks for the typed one.
TEST(RateFieldEnter, LeavesARunningAcquisitionAsItIs) {
    RunningProgram app("report_every=1");
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(app.WaitForTraces());
    TypeAndEnter(app, L"3000000");
    ASSERT_TRUE(driver::WaitUntil([&] { return app.RateText() == L"2,000,000"; }));
    const long long transfers = app.Reported("transfers");
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("transfers") >= transfers + 3; }));
    auto report = app.Report();
    EXPECT_EQ(report["starts"], "1");
    EXPECT_EQ(report["clears"], "0");
    EXPECT_EQ(report["requested_rate"], "20000");

    auto stopped = app.StartAndStop();
    EXPECT_EQ(stopped["starts"], "2");
    EXPECT_EQ(stopped["requested_rate"], "2000000");
}

}  // namespace
