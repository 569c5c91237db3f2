// The program at its main window, worked as a user works it: the fixture of
// every end-to-end test that drives the main window, with what those tests
// read back (colours on the screen, the module's report, the program's
// holdings) and how much of a change Wine makes by itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "driver.h"
#include "plot/gdi_holders_win.h"
#include "plot/plot_layout.h"
#include "res/resource.h"
#include "traces/channel_colours.h"
#include "ui/probe/memory_probe.h"

namespace e2e {

// A physical channel's trace colour as a capture shows it, 0x00RRGGBB.
constexpr std::uint32_t TraceColour(int channel) { return ArgbOf(ChannelColours[channel], 0); }
constexpr std::uint32_t kBlack = 0x000000;
// The margins' colour, the button face, as a capture shows it.
inline std::uint32_t ButtonFace() { return ArgbOf(GetSysColor(COLOR_BTNFACE), 0); }

// The screen's DPI, for which the program lays out its plot.
inline int ScreenDpi() {
    const WindowDc screen(nullptr);
    return GetDeviceCaps(screen.dc, LOGPIXELSY);
}

// One half buffer at 2,000,000 samples per second: 65,536 scans.
constexpr int kFastestHalfMs = 33;

// What Wine adds to the program's holdings by itself, which is no leak of
// the program's: its cache of device contexts grows by a few contexts, each
// with a region and a bitmap, over the first message boxes and a little
// later; without message boxes, once acquisitions and paints have warmed it
// up, by a few objects at most; and its heap moves a little. A sample buffer
// left behind would be 1 MiB a start.
constexpr int kWineDcCacheGrowth = 16;
constexpr int kWineGdiSlack = 4;
constexpr long long kWinePrivateBytesSlack = 2 << 20;

inline int CountColour(const driver::Capture& capture, std::uint32_t colour) {
    int count = 0;
    for (std::uint32_t pixel : capture.pixels) count += pixel == colour;
    return count;
}
// The pixels of a colour within a box of the capture.
inline int CountColourIn(const driver::Capture& capture, std::uint32_t colour, const PixelRect& box) {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) count += capture.At(x, y) == colour;
    }
    return count;
}

// The plot's layout, as the program makes it for the screen's DPI, and the
// data area it gives a capture of the plot.
inline PlotLayout ScreenLayout() { return PlotLayoutFor(ScreenDpi()); }
inline PixelRect DataAreaOfCapture(const driver::Capture& capture) {
    return DataAreaOf(capture.width, capture.height, ScreenLayout());
}
// The row that volts fall on when -bound lies on the data area's bottom row
// and +bound on its top row; nearbyint rounds to nearest, ties to even, as
// the program does.
inline int RowOf(const PixelRect& plot, double bound, double volts) {
    const double bottom = plot.bottom - 1;
    return static_cast<int>(std::nearbyint(bottom - (volts + bound) / (2 * bound) * (bottom - plot.top)));
}

// Where two pictures differ, for the test's output.
inline std::string Difference(const driver::Capture& a, const driver::Capture& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    int count = 0, left = a.width, top = a.height, right = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            ++count;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return std::to_string(count) + " pixels differ, within (" + std::to_string(left) + ", " + std::to_string(top) +
           ") to (" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

// A number from the module's report; -1 when it is not there.
inline long long Number(const std::map<std::string, std::string>& report, const std::string& key) {
    const auto found = report.find(key);
    return found == report.end() || found->second.empty() ? -1 : std::stoll(found->second);
}

// What the program holds, for before-and-after comparisons.
struct Holdings {
    int gdiObjects;
    long long privateBytes;
};

inline Holdings HoldingsOf(const driver::Program& program) {
    return Holdings{driver::GdiObjects(program), driver::PrivateBytes(program)};
}

// The holdings stayed where they were, up to what Wine adds: gdiSlack is
// kWineDcCacheGrowth where message boxes were shown, else kWineGdiSlack.
inline void ExpectNoGrowth(const Holdings& before, const Holdings& after, int gdiSlack) {
    if (driver::kCountsGdiObjects) {
        ASSERT_GT(before.gdiObjects, 0) << "the GDI objects could not be counted";
        EXPECT_LE(after.gdiObjects, before.gdiObjects + gdiSlack);
    }
    EXPECT_LT(after.privateBytes - before.privateBytes, kWinePrivateBytesSlack);
}

// The memory of the test variant (driver::ProbePath()) that is launched
// while this lives: no array that may fail is larger than `largestArray`
// bytes. Four channels' sample buffer takes 28,672 bytes at 20,000 Sa/s
// and 1 MiB at 2,000,000.
struct ProbeMemoryLimit {
    explicit ProbeMemoryLimit(const wchar_t* largestArray) {
        SetEnvironmentVariableW(kLargestArrayVariable, largestArray);
    }
    ~ProbeMemoryLimit() { SetEnvironmentVariableW(kLargestArrayVariable, nullptr); }
    ProbeMemoryLimit(const ProbeMemoryLimit&) = delete;
    ProbeMemoryLimit& operator=(const ProbeMemoryLimit&) = delete;
};
constexpr const wchar_t* kHalfAMebibyte = L"524288";

struct RunningProgram {
    driver::Program program;
    HWND dialog = nullptr;  // null when the main window did not open

    // Launches the program against the simulated module that `sim`
    // configures and waits until its main window is ready for the user.
    explicit RunningProgram(const std::string& sim = {}, int lifetimeMs = driver::kLifetimeMs)
        : RunningProgram(sim, driver::ProgramPath(), lifetimeMs) {}
    // The same with another build of the program, such as driver::ProbePath().
    RunningProgram(const std::string& sim, const std::wstring& exe, int lifetimeMs = driver::kLifetimeMs)
        : program(sim, exe, lifetimeMs), dialog(driver::WaitForMainDialog(program)) {}

    HWND Control(int id) const { return driver::Control(dialog, id); }
    driver::Outcome Press(int id) { return driver::Click(program, dialog, id); }
    // A press that the program handles without a message box; a box that
    // shows is named in the failure and answered, so the test goes on.
    bool PressHandled(int id) {
        const driver::Outcome outcome = Press(id);
        if (outcome == driver::Outcome::MessageBoxShown) {
            const HWND box = driver::WaitForMessageBox(program);
            ADD_FAILURE() << "message box: " << testing::PrintToString(driver::MessageText(box));
            driver::PressOk(program, box);
        } else {
            EXPECT_EQ(outcome, driver::Outcome::Handled) << driver::ToString(outcome);
        }
        return outcome == driver::Outcome::Handled;
    }
    bool SetRate(const std::wstring& text) { return driver::SetText(Control(IDC_RATE), text); }
    std::wstring RateText() const { return driver::Text(Control(IDC_RATE)); }
    void ChooseRange(int index) {
        EXPECT_EQ(driver::ChooseComboItem(program, dialog, IDC_RANGE, index), driver::Outcome::Handled);
    }

    // The simulated module's report, which it rewrites at every clear.
    std::map<std::string, std::string> Report() const { return driver::ReadReport(program); }
    long long Reported(const std::string& key) const { return Number(Report(), key); }
    // Start and Stop; the report then tells what Start asked for.
    std::map<std::string, std::string> StartAndStop() {
        EXPECT_EQ(Press(IDC_START), driver::Outcome::Handled);
        EXPECT_EQ(Press(IDC_STOP), driver::Outcome::Handled);
        return Report();
    }

    // True once the plot shows CH0's mean line: a half buffer was drawn.
    bool WaitForTraces() {
        return driver::WaitUntil([&] { return CountColour(driver::CapturePlot(dialog), TraceColour(0)) > 0; });
    }
    // Captures until the plot holds what `ready` looks for, as a user waits
    // for the traces to appear, and keeps the capture under `label`.
    driver::Capture CaptureWhen(const std::string& label, const std::function<bool(const driver::Capture&)>& ready) {
        driver::Capture capture;
        driver::WaitUntil([&] {
            capture = driver::CapturePlot(dialog);
            return capture.width > 0 && ready(capture);
        });
        driver::SaveCapture(capture, label);
        return capture;
    }
    // The tooltip that `wanted` accepts once the mouse rests at `point` of
    // `window`, having come from `from` pixels off as a hand moves it; a
    // tooltip that covered the point goes at the first move. One that does
    // not come in a few seconds is asked for again, as a user would, by
    // moving off and back; empty when none came.
    std::wstring TooltipAt(HWND window, POINT point, POINT from,
                           const std::function<bool(const std::wstring&)>& wanted) {
        std::wstring shown;
        for (int attempt = 0; attempt < 4 && shown.empty(); ++attempt) {
            EXPECT_TRUE(driver::MovePointer(window, POINT{point.x + from.x, point.y + from.y}));
            EXPECT_TRUE(driver::MovePointer(window, point));
            shown = driver::WaitForTooltip(program, wanted, 5000);
        }
        return shown;
    }
    // What a user sees after the plot was covered and uncovered.
    void RepaintPlot() {
        InvalidateRect(Control(IDC_PLOT), nullptr, FALSE);
        driver::WaitUntilPainted(dialog);
    }

    // Reads the box that is shown, checks that the main window owns it and
    // presses OK; the text, or "(no message)".
    std::wstring AnswerMessage() {
        HWND box = driver::WaitForMessageBox(program);
        if (box == nullptr) return L"(no message)";
        EXPECT_EQ(driver::OwnerOf(box), dialog);
        const std::wstring text = driver::MessageText(box);
        EXPECT_TRUE(driver::PressOk(program, box));
        return text;
    }
    std::optional<DWORD> CloseWithEscape() {
        driver::PostKey(dialog, VK_ESCAPE);
        return driver::WaitForExit(program);
    }
};

}  // namespace e2e
