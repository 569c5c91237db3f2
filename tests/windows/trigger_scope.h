// What the trigger's Windows tests share: the program with CH0 alone at
// 20,000 Sa/s (one scan per column, 1,792 columns over the data area), its
// menu walked by mnemonics, and where the axes put columns and voltages.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "plot/plot_layout.h"
#include "running_program.h"

namespace trigger_scope {

using e2e::Difference;
using e2e::RunningProgram;

inline constexpr std::uint32_t kRed = e2e::TraceColour(0);
inline constexpr std::uint32_t kYellow = e2e::TraceColour(1);
inline constexpr int kColumns = 1792;

// Where the time axis puts a column, and the value axis a voltage, when the
// axis runs over +-bound volts.
struct Geometry {
    PixelRect plot;
    PlotLayout layout;

    int ColumnX(int column) const {
        return plot.left + static_cast<int>(std::nearbyint(double(column) * (plot.right - 1 - plot.left) / (kColumns - 1)));
    }
    int TriggerX() const { return ColumnX(kColumns / 10); }
    // The crossing's column at a position of whole percent.
    int TriggerXAt(int percent) const { return ColumnX(kColumns * percent / 100); }
    int RowOf(double volts, double bound = 2.0) const { return e2e::RowOf(plot, bound, volts); }
};

inline Geometry GeometryOf(const driver::Capture& capture) {
    return Geometry{e2e::DataAreaOfCapture(capture), e2e::ScreenLayout()};
}

// The first column from the left, past the level mark, where CH0's mean
// line passes the row: the drawing library may step over the row itself
// where a steep line's segments join, never over it and its neighbours.
inline int FirstCrossingX(const driver::Capture& capture, const Geometry& g, int row) {
    for (int x = g.plot.left + g.layout.triggerMarkLength + 2; x < g.plot.right; ++x) {
        for (int y = row - 1; y <= row + 1; ++y) {
            if (capture.At(x, y) == kRed) return x;
        }
    }
    return -1;
}

// Whether CH0's colour lies within `slack` rows of the row at column x.
inline bool RedNear(const driver::Capture& capture, int x, int row, int slack = 2) {
    for (int y = row - slack; y <= row + slack; ++y) {
        if (y >= 0 && y < capture.height && capture.At(x, y) == kRed) return true;
    }
    return false;
}

// The rows of the data area that CH0's colour reaches.
inline int RedRowSpan(const driver::Capture& capture, const Geometry& g) {
    int top = capture.height, bottom = -1;
    for (int y = g.plot.top; y < g.plot.bottom; ++y) {
        for (int x = g.plot.left; x < g.plot.right; ++x) {
            if (capture.At(x, y) != kRed) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return bottom - top;
}

struct Scope : RunningProgram {
    explicit Scope(const std::string& sim) : RunningProgram(sim) {}

    // CH0 alone, started, with its first picture on the screen.
    void StartChannelZero() {
        for (int id : {IDC_CH1, IDC_CH2, IDC_CH3}) Press(id);
        Press(IDC_START);
        ASSERT_TRUE(WaitForTraces());
    }

    // The picture held by the Pause key, as a user holds it, once the
    // program has taken the key and painted.
    void Hold(int settleMs = 150) {
        driver::PostKey(Control(IDC_START), VK_PAUSE);
        Sleep(settleMs);
        driver::WaitUntilPainted(dialog);
    }
    // A click gives the plot the keyboard's focus.
    void FocusPlot(POINT inPlot) { driver::ClickPlot(dialog, inPlot); }
    void Key(UINT key, int times = 1) {
        for (int i = 0; i < times; ++i) driver::PostKey(Control(IDC_PLOT), key);
    }
    // The picture once the plot has repainted after the input posted before.
    driver::Capture Settled() {
        Sleep(150);
        driver::WaitUntilPainted(dialog);
        return driver::CapturePlot(dialog);
    }

    void RightClickPlot(POINT inPlot) { driver::RightClickPlot(dialog, inPlot); }

    void Choose(const std::wstring& mnemonics) {
        ASSERT_TRUE(driver::ChooseFromMenu(program, dialog, mnemonics)) << "no menu opened, or it stayed open";
    }
    void TryGreyed(const std::wstring& mnemonics) {
        ASSERT_TRUE(driver::TryGreyedMenuItem(program, dialog, mnemonics)) << "no menu opened, or it stayed open";
    }

    void ChooseAt(POINT inPlot, const std::wstring& mnemonics) {
        RightClickPlot(inPlot);
        Choose(mnemonics);
    }
    // From the keyboard, as the menu key opens it.
    void ChooseByKey(const std::wstring& mnemonics) {
        driver::PostKey(driver::Control(dialog, IDC_START), VK_APPS);
        Choose(mnemonics);
    }

    // Pictures a little more than a half buffer apart, so that each is a new one.
    std::vector<driver::Capture> Pictures(int count) {
        std::vector<driver::Capture> pictures;
        for (int i = 0; i < count; ++i) {
            Sleep(110);
            driver::WaitUntilPainted(dialog);
            pictures.push_back(driver::CapturePlot(dialog));
        }
        return pictures;
    }

    long long Transfers() const { return Reported("transfers"); }
};

inline int Spread(const std::vector<int>& values) {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return *hi - *lo;
}

}  // namespace trigger_scope
