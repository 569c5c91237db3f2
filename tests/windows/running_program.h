// The program at its main window, worked as a user works it, for the tests
// that run it through many starts, faults and closings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "driver.h"
#include "res/resource.h"

namespace reliability {

constexpr std::uint32_t kRed = 0xFF0000;  // CH0's mean line
// One half buffer at 2,000,000 samples per second: 65,536 scans.
constexpr int kFastestHalfMs = 33;

inline int CountColour(const driver::Capture& capture, std::uint32_t colour) {
    int count = 0;
    for (std::uint32_t pixel : capture.pixels) count += pixel == colour;
    return count;
}

inline long long Number(const std::map<std::string, std::string>& report, const std::string& key) {
    const auto found = report.find(key);
    return found == report.end() || found->second.empty() ? -1 : std::stoll(found->second);
}

struct RunningProgram {
    driver::Program program;
    HWND dialog = nullptr;

    explicit RunningProgram(const std::string& sim = {}, int lifetimeMs = driver::kLifetimeMs)
        : program(sim, driver::ProgramPath(), lifetimeMs) {
        dialog = driver::WaitForMainDialog(program);
        // The window takes its range from a posted selection; a click sent
        // before the program has run its queue would start without one.
        WaitForInputIdle(program.process, driver::kWaitMs);
    }

    driver::Outcome Press(int id) { return driver::Click(program, dialog, id); }
    bool SetRate(const std::wstring& text) { return driver::SetText(driver::Control(dialog, IDC_RATE), text); }
    void ChooseRange(int index) {
        EXPECT_EQ(driver::ChooseComboItem(program, dialog, IDC_RANGE, index), driver::Outcome::Handled);
    }
    std::wstring RateText() const { return driver::Text(driver::Control(dialog, IDC_RATE)); }
    std::map<std::string, std::string> Report() const { return driver::ReadReport(program); }
    long long Reported(const std::string& key) const { return Number(Report(), key); }

    // True once the plot shows CH0's mean line: a half buffer was drawn.
    bool WaitForTraces() {
        return driver::WaitUntil([&] { return CountColour(driver::CapturePlot(dialog), kRed) > 0; });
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

// What the program holds, for before-and-after comparisons.
struct Holdings {
    int gdiObjects;
    long long privateBytes;
};

inline Holdings HoldingsOf(const driver::Program& program) {
    return Holdings{driver::GdiObjects(program), driver::PrivateBytes(program)};
}

}  // namespace reliability
