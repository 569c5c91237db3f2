// The main window driven as a user drives it: what it shows on opening, the
// rate field's spin control, the channel boxes, the range list, About and
// closing; the texts typed into the rate field are in bad_input_test.cpp.
// What the settings became is read from what the simulated module was asked
// for at the next Start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "program_texts.h"
#include "running_program.h"

namespace {

using e2e::RunningProgram;

double RequestedRate(const std::map<std::string, std::string>& report) {
    auto found = report.find("requested_rate");
    return found == report.end() ? -1.0 : std::atof(found->second.c_str());
}

TEST(MainWindow, OpensWithAllChannelsTwentyThousandAndTenVolts) {
    RunningProgram window;
    ASSERT_NE(window.dialog, nullptr);
    EXPECT_EQ(driver::Text(window.dialog), L"Scope-alike application for USB-1210");
    for (int channel = 0; channel < 4; ++channel) {
        HWND box = window.Control(IDC_CH0 + channel);
        EXPECT_EQ(driver::Text(box), L"CH" + std::to_wstring(channel));
        EXPECT_TRUE(driver::IsChecked(box)) << "CH" << channel;
    }
    // Written by the spin control, which puts in thousands separators.
    EXPECT_EQ(driver::Text(window.Control(IDC_RATE)), L"20,000");
    HWND range = window.Control(IDC_RANGE);
    EXPECT_EQ(driver::ComboItems(range), (std::vector<std::wstring>{L"\u00B1 10 V", L"\u00B1 2 V"}));
    EXPECT_EQ(driver::ComboSelection(range), 0);

    auto report = window.StartAndStop();
    EXPECT_EQ(report["channels"], "0,1,2,3");
    EXPECT_EQ(report["ranges"], "1,1,1,1");
    EXPECT_EQ(RequestedRate(report), 20000.0);
    EXPECT_EQ(window.CloseWithEscape(), std::optional<DWORD>(0));
}

struct SpinCase {
    const char* desc;
    const wchar_t* typed;  // the field's text before the step; null: as opened
    std::vector<UINT> keys;
    const wchar_t* shown;
};
void PrintTo(const SpinCase& row, std::ostream* out) { *out << row.desc; }


class SpinStep : public testing::TestWithParam<SpinCase> {};

// Steps come from the arrow keys in the rate field. The pointer stays off
// the spin control: a resting pointer makes Wine repeat a step.
TEST_P(SpinStep, MovesByThousandsBelowAHundredThousandAndByTenThousandsFromThere) {
    const SpinCase& row = GetParam();
    SetCursorPos(0, 0);
    RunningProgram window;
    ASSERT_NE(window.dialog, nullptr);
    HWND field = window.Control(IDC_RATE);
    if (row.typed != nullptr) {
        ASSERT_TRUE(driver::SetText(field, row.typed));
    }
    for (UINT key : row.keys) ASSERT_TRUE(driver::PostKey(field, key));
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::Text(field) == row.shown; }))
        << "the field shows " << testing::PrintToString(driver::Text(field));

    std::wstring digits;
    for (const wchar_t* c = row.shown; *c != L'\0'; ++c)
        if (*c != L',') digits += *c;
    EXPECT_EQ(RequestedRate(window.StartAndStop()), std::wcstod(digits.c_str(), nullptr));
    EXPECT_EQ(window.CloseWithEscape(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SpinStep,
    testing::Values(
        SpinCase{"UpFromTwentyThousand", nullptr, {VK_UP}, L"21,000"},
        SpinCase{"UpToAHundredThousand", L"99000", {VK_UP}, L"100,000"},
        SpinCase{"UpFromAHundredThousand", L"100000", {VK_UP}, L"110,000"},
        // The step size follows the position before the step.
        SpinCase{"DownFromAHundredThousand", L"100000", {VK_DOWN}, L"90,000"},
        // Held at the bottom, then one step up from there.
        SpinCase{"DownFromTheBottomStays", L"1000", {VK_DOWN, VK_UP}, L"2,000"},
        SpinCase{"UpToTheTopStops", L"1995000", {VK_UP}, L"2,000,000"}),
    [](const testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.desc); });

TEST(MainWindow, ChannelBoxesToggleTheirChannels) {
    RunningProgram window;
    ASSERT_NE(window.dialog, nullptr);
    for (int id : {IDC_CH0 + 1, IDC_CH0 + 3})
        EXPECT_EQ(window.Press(id), driver::Outcome::Handled);
    EXPECT_TRUE(driver::IsChecked(window.Control(IDC_CH0)));
    EXPECT_FALSE(driver::IsChecked(window.Control(IDC_CH0 + 1)));
    EXPECT_TRUE(driver::IsChecked(window.Control(IDC_CH0 + 2)));
    EXPECT_FALSE(driver::IsChecked(window.Control(IDC_CH0 + 3)));
    EXPECT_EQ(window.StartAndStop()["channels"], "0,2");

    EXPECT_EQ(window.Press(IDC_CH0 + 1), driver::Outcome::Handled);
    EXPECT_TRUE(driver::IsChecked(window.Control(IDC_CH0 + 1)));
    EXPECT_EQ(window.StartAndStop()["channels"], "0,1,2");
    EXPECT_EQ(window.CloseWithEscape(), std::optional<DWORD>(0));
}

TEST(MainWindow, RangeListChoosesTheRangeOfTheNextStart) {
    RunningProgram window;
    ASSERT_NE(window.dialog, nullptr);
    HWND range = window.Control(IDC_RANGE);
    window.ChooseRange(1);
    EXPECT_EQ(driver::ComboSelection(range), 1);
    EXPECT_EQ(window.StartAndStop()["ranges"], "23,23,23,23");

    window.ChooseRange(0);
    EXPECT_EQ(window.StartAndStop()["ranges"], "1,1,1,1");
    EXPECT_EQ(window.CloseWithEscape(), std::optional<DWORD>(0));
}

TEST(MainWindow, AboutShowsTwoLinesOwnedByTheWindowWhichStaysUsable) {
    RunningProgram window;
    ASSERT_NE(window.dialog, nullptr);
    ASSERT_TRUE(driver::PostSysCommand(window.dialog, IDM_ABOUT));
    HWND box = driver::WaitForMessageBox(window.program);
    ASSERT_NE(box, nullptr);
    const std::wstring text = driver::MessageText(box);
    const std::size_t lineEnd = text.find(L'\n');
    ASSERT_NE(lineEnd, std::wstring::npos);
    EXPECT_EQ(text.substr(0, lineEnd), L"Osvaro, Version 1.0");
    EXPECT_FALSE(text.substr(lineEnd + 1).empty());
    EXPECT_EQ(text.find(L'\n', lineEnd + 1), std::wstring::npos);
    EXPECT_EQ(driver::Text(box), texts::kMessageTitle);
    EXPECT_EQ(driver::OwnerOf(box), window.dialog);
    ASSERT_TRUE(driver::PressOk(window.program, box));

    EXPECT_EQ(window.Press(IDC_CH0), driver::Outcome::Handled);
    EXPECT_FALSE(driver::IsChecked(window.Control(IDC_CH0)));
    EXPECT_EQ(window.StartAndStop()["channels"], "1,2,3");
    EXPECT_EQ(window.CloseWithEscape(), std::optional<DWORD>(0));
}

// Where the capture shows pure red, the icon's curve, as a mask over the
// smallest rectangle around it.
std::vector<bool> RedMask(const driver::Capture& capture, int& width, int& height) {
    int left = capture.width, top = capture.height, right = -1, bottom = -1;
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
            if (capture.At(x, y) == 0xFF0000) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    width = right - left + 1, height = bottom - top + 1;
    std::vector<bool> mask;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) mask.push_back(capture.At(x, y) == 0xFF0000);
    return mask;
}

// An icon drawn here on black at the given size.
driver::Capture Drawn(HICON icon, int size) {
    driver::Capture image;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (icon != nullptr) DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    image.width = image.height = size;
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < size * size; ++i) image.pixels.push_back(pixels[i] & 0xFFFFFF);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

// The program's icon image of the given size, drawn here on black.
driver::Capture IconImage(int size) {
    HMODULE program = LoadLibraryExW(driver::ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HICON icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size, size, 0));
    const driver::Capture image = Drawn(icon, size);
    if (icon != nullptr) DestroyIcon(icon);
    if (program != nullptr) FreeLibrary(program);
    return image;
}

// Explorer and captions at high DPI take the image made for their size, or
// scale another: the icon has one of its own at 16, 32, 48 and 256 pixels
// (the largest PNG-compressed), and each draws the curve.
TEST(MainWindow, IconHasAnImageOfItsOwnAtEachSize) {
    HMODULE program = LoadLibraryExW(driver::ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    // RT_GROUP_ICON (14) and RT_ICON (3), in the form the wide calls take.
    HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(IDI_APP), MAKEINTRESOURCEW(14));
    ASSERT_NE(group, nullptr);
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(program, group)));
    std::set<int> ids;
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
        ids.insert(id);
        HRSRC entry = FindResourceW(program, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));
        ASSERT_NE(entry, nullptr);
        HICON icon = CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(program, entry))),
                                              SizeofResource(program, entry), TRUE, 0x00030000, size, size,
                                              LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr);
        EXPECT_GT(e2e::CountColour(Drawn(icon, size), 0xFF0000), size) << "no curve";
        DestroyIcon(icon);
    }
    EXPECT_EQ(ids.size(), 4u) << "a size takes the image of another";
    FreeLibrary(program);
}

// The caption shows the small icon as its own 16 x 16 image draws it, not
// the large one made smaller; a message box's caption shows no icon of the
// program's.
TEST(MainWindow, CaptionShowsTheSmallIconsOwnImageAndMessageBoxesNone) {
    RunningProgram window;
    ASSERT_NE(window.dialog, nullptr);
    int ownWidth = 0, ownHeight = 0;
    const std::vector<bool> ownMask =
        RedMask(IconImage(GetSystemMetrics(SM_CXSMICON)), ownWidth, ownHeight);
    ASSERT_FALSE(ownMask.empty());
    // The caption is painted apart from the window's contents, and may come
    // later.
    driver::Capture shown;
    int shownWidth = 0, shownHeight = 0;
    std::vector<bool> shownMask;
    EXPECT_TRUE(driver::WaitUntil([&] {
        shown = driver::CaptureWindow(window.dialog);
        driver::Capture caption = shown;
        caption.height = std::min(caption.height, GetSystemMetrics(SM_CYCAPTION) + 8);
        caption.pixels.resize(static_cast<std::size_t>(caption.width) * caption.height);
        shownMask = RedMask(caption, shownWidth, shownHeight);
        return shownMask == ownMask;
    })) << testing::PrintToString(driver::SaveCapture(shown, "main"));
    EXPECT_EQ(shownWidth, ownWidth);
    EXPECT_EQ(shownHeight, ownHeight);

    ASSERT_TRUE(driver::PostSysCommand(window.dialog, IDM_ABOUT));
    HWND box = driver::WaitForMessageBox(window.program);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(driver::WaitUntilPainted(box));
    const driver::Capture about = driver::CaptureWindow(box);
    EXPECT_EQ(std::count(about.pixels.begin(), about.pixels.end(), 0xFF0000u), 0)
        << testing::PrintToString(driver::SaveCapture(about, "about"));
    ASSERT_TRUE(driver::PressOk(window.program, box));
    EXPECT_EQ(window.CloseWithEscape(), std::optional<DWORD>(0));
}

TEST(MainWindow, OkCommandLeavesTheWindowOpen) {
    RunningProgram window;
    ASSERT_NE(window.dialog, nullptr);
    EXPECT_EQ(driver::Deliver(window.program, window.dialog, WM_COMMAND, IDOK, 0),
              driver::Outcome::Handled);
    EXPECT_TRUE(driver::IsRunning(window.program));
    EXPECT_EQ(driver::FindDialog(window.program, driver::kMainTitle), window.dialog);
    EXPECT_EQ(window.CloseWithEscape(), std::optional<DWORD>(0));
}

struct CloseCase {
    const char* desc;
    bool closeBox;   // else Esc
    bool acquiring;  // an acquisition runs when the window closes
};
void PrintTo(const CloseCase& row, std::ostream* out) { *out << row.desc; }


class Closing : public testing::TestWithParam<CloseCase> {};

// Closing while the module delivers half buffers stops the acquisition
// before the window's resources and the card go: no notification arrives
// after the module was stopped, and the card is released.
TEST_P(Closing, EndsTheProgramAndReleasesTheCard) {
    const CloseCase& row = GetParam();
    RunningProgram window("callback_delay_ms=5");
    ASSERT_NE(window.dialog, nullptr);
    if (row.acquiring) {
        // Half buffers are arriving once the plot shows more than its
        // empty data area.
        const std::vector<std::uint32_t> idle = driver::CapturePlot(window.dialog).pixels;
        EXPECT_EQ(window.Press(IDC_START), driver::Outcome::Handled);
        EXPECT_TRUE(driver::WaitUntil(
            [&] { return driver::CapturePlot(window.dialog).pixels != idle; }));
    }
    if (row.closeBox) {
        ASSERT_TRUE(driver::PressCloseBox(window.dialog));
    } else {
        ASSERT_TRUE(driver::PostKey(window.Control(IDC_RATE), VK_ESCAPE));
    }
    EXPECT_EQ(driver::WaitForExit(window.program), std::optional<DWORD>(0));
    auto report = driver::ReadReport(window.program);
    EXPECT_EQ(report["released"], "1");
    EXPECT_EQ(report["starts"], row.acquiring ? "1" : "0");
    EXPECT_EQ(report["clears"], row.acquiring ? "1" : "0");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
}

// Logoff while acquiring: Windows may end the process as soon as the
// window has heard that the session ends, so by then the acquisition is
// stopped and the card released; the program ends with exit code 0.
TEST(MainWindow, EndOfTheSessionWhileAcquiringStopsAndReleasesTheCard) {
    RunningProgram window("callback_delay_ms=5");
    ASSERT_NE(window.dialog, nullptr);
    const std::vector<std::uint32_t> idle = driver::CapturePlot(window.dialog).pixels;
    EXPECT_EQ(window.Press(IDC_START), driver::Outcome::Handled);
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::CapturePlot(window.dialog).pixels != idle; }));
    EXPECT_EQ(driver::Deliver(window.program, window.dialog, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF),
              driver::Outcome::Handled);
    const driver::Outcome ended =
        driver::Deliver(window.program, window.dialog, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(ended == driver::Outcome::Handled || ended == driver::Outcome::ProgramEnded)
        << driver::ToString(ended);
    EXPECT_EQ(driver::WaitForExit(window.program), std::optional<DWORD>(0));
    auto report = driver::ReadReport(window.program);
    EXPECT_EQ(report["clears"], "1");
    EXPECT_EQ(report["released"], "1");
    EXPECT_EQ(report["callbacks_after_clear"], "0");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Closing,
    testing::Values(CloseCase{"Escape", false, false}, CloseCase{"CloseBox", true, false},
                    CloseCase{"EscapeWhileAcquiring", false, true},
                    CloseCase{"CloseBoxWhileAcquiring", true, true}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.desc); });

}  // namespace
