// Copies while another program keeps the clipboard open (the stand-in
// clipboard_holder.exe): each way of copying says that the clipboard is in
// use and nothing was copied, the clipboard keeps what it held, and once
// the other program lets go the next copy goes through.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "clipboard_holder.h"
#include "driver.h"
#include "program_texts.h"
#include "res/resource.h"
#include "running_program.h"

namespace {

constexpr const wchar_t* kClipboardBusy = L"The clipboard is in use by another program; nothing was copied.";

// The stand-in, holding the clipboard from its construction until Release.
struct ClipboardHolder {
    driver::Program program{"", driver::WindowsPath(std::string(OSVARO_STAND_INS) + "/clipboard_holder.exe")};
    HANDLE release = nullptr;

    // True once the stand-in holds the clipboard.
    bool Holding() {
        return program.started && driver::WaitUntil([&] {
                   release = OpenEventW(EVENT_MODIFY_STATE, FALSE, ClipboardReleaseEventName(program.id).c_str());
                   return release != nullptr;
               });
    }
    // True once the stand-in has let go of the clipboard and ended.
    bool Release() {
        if (release == nullptr || !SetEvent(release)) return false;
        return driver::WaitForExit(program) == 0u;
    }
    ~ClipboardHolder() {
        if (release != nullptr) CloseHandle(release);
    }
};

struct Way {
    const char* desc;
    std::function<void(e2e::RunningProgram&)> copy;
};

TEST(CopyBusyClipboard, EachCopySaysTheClipboardIsInUseAndItKeepsItsContents) {
    e2e::RunningProgram app("ch0=sine,50,1.5,0,0.05;stop_after=3");
    ASSERT_NE(app.dialog, nullptr);
    ASSERT_EQ(app.Press(IDC_START), driver::Outcome::Handled);
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("clears") >= 1; }));
    ASSERT_TRUE(app.WaitForTraces());
    const std::wstring before = L"the user's own text";
    ASSERT_TRUE(driver::PutClipboardText(before));

    RECT plot{};
    GetClientRect(app.Control(IDC_PLOT), &plot);
    const auto fromTheMenu = [&](const wchar_t* mnemonic) {
        return [&plot, mnemonic](e2e::RunningProgram& on) {
            driver::RightClickPlot(on.dialog, POINT{plot.right / 2, plot.bottom / 2});
            EXPECT_TRUE(driver::ChooseFromMenu(on.program, on.dialog, mnemonic)) << "no menu opened, or it stayed open";
        };
    };
    const Way ways[] = {
        {"Ctrl+C", [](e2e::RunningProgram& on) { EXPECT_TRUE(driver::PressChord(on.dialog, {VK_CONTROL, 'C'})); }},
        {"Copy picture", fromTheMenu(L"p")},
        {"Copy data", fromTheMenu(L"d")},
    };
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding()) << "the stand-in did not take the clipboard";
        for (const Way& way : ways) {
            SCOPED_TRACE(way.desc);
            way.copy(app);
            const HWND box = driver::WaitForMessageBox(app.program);
            ASSERT_NE(box, nullptr) << "no message";
            EXPECT_EQ(kClipboardBusy, driver::MessageText(box));
            EXPECT_EQ(texts::kMessageTitle, driver::Text(box));
            EXPECT_EQ(app.dialog, driver::OwnerOf(box));
            ASSERT_TRUE(driver::PressOk(app.program, box));
        }
        ASSERT_TRUE(holder.Release());
    }
    EXPECT_EQ(before, driver::ClipboardText().value_or(L"(no text)")) << "the clipboard's contents changed";

    ASSERT_TRUE(driver::PressChord(app.dialog, {VK_CONTROL, 'C'}));
    EXPECT_TRUE(driver::WaitUntil([] { return driver::ClipboardBitmap().has_value(); }))
        << "once free, the clipboard took no copy";
    EXPECT_TRUE(driver::MessageBoxes(app.program).empty());
}

}  // namespace
