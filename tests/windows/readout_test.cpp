// Reading values off the plot as a user does: hovering a channel's check box
// shows its measurements, the mouse over the data area reads the column
// under it, and a signal beyond the range is reported clipped. The simulated
// module grants exactly 256,000 Sa/s, so a half buffer holds 25,600 scans
// (25 to a column, 1,024 columns) and exactly 100 periods of a 1 kHz sine,
// and every picture begins at the sine's phase 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

#include "driver.h"
#include "plot/plot_layout.h"
#include "res/resource.h"
#include "running_program.h"
#include "test_signals.h"

namespace {

constexpr double kRate = 256000.0;
constexpr int kDecimation = 25;
constexpr double kCountAt2V = 2.0 / 32768;
constexpr int kRange2V = 1;  // the range list's entry

// The number after `label` in text, NaN when there is none.
double NumberAfter(const std::wstring& text, const std::wstring& label) {
    const std::size_t at = text.find(label);
    if (at == std::wstring::npos) return NAN;
    const wchar_t* start = text.c_str() + at + label.size();
    wchar_t* end = nullptr;
    const double value = std::wcstod(start, &end);
    return end == start ? NAN : value;
}

struct Hover {
    e2e::RunningProgram running;

    // Running on the +-2 V range. The first tooltip waits for the first
    // picture: before it, there is nothing to read.
    explicit Hover(const std::string& sim) : running(sim) {
        running.ChooseRange(kRange2V);
        EXPECT_EQ(running.Press(IDC_START), driver::Outcome::Handled);
    }
    ~Hover() {
        // The pointer leaves the window, as it found it.
        SetCursorPos(0, 0);
    }

    // The mouse over a control's centre, which hears it there.
    std::wstring TooltipOver(int id, const std::wstring& start) {
        HWND control = driver::Control(running.dialog, id);
        RECT r{};
        GetClientRect(control, &r);
        return TooltipAt(control, POINT{r.right / 2, r.bottom / 2}, start);
    }
    // The data area, in the dialog's client coordinates (96 DPI).
    RECT DataArea() const {
        HWND plot = driver::Control(running.dialog, IDC_PLOT);
        RECT client{};
        GetClientRect(plot, &client);
        const PixelRect area = DataAreaOf(client.right, client.bottom, PlotLayout{});
        RECT r = {area.left, area.top, area.right, area.bottom};
        MapWindowPoints(plot, running.dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The tooltip that starts with `start` once the mouse rests at point,
    // and is not the text that was shown before the move.
    // Over the data area the dialog hears the mouse: the plot is disabled.
    std::wstring TooltipAt(POINT point, const std::wstring& start, const std::wstring& before = {}) {
        return TooltipAt(running.dialog, point, start, before);
    }
    std::wstring TooltipAt(HWND window, POINT point, const std::wstring& start, const std::wstring& before = {}) {
        return running.TooltipAt(window, point, POINT{-3, -3}, [&](const std::wstring& text) {
            return text.compare(0, start.size(), start) == 0 && text != before;
        });
    }
    bool ReadoutGoes() {
        return driver::WaitUntilNoTooltip(running.program,
                                          [](const std::wstring& text) { return text.rfind(L"t = ", 0) == 0; });
    }
};

// The simulated sine's volts at scan s of a picture.
double Sine(double offset, double amplitude, int s) { return offset + amplitude * std::sin(2 * kPi * s / 256.0); }

TEST(MeasureTooltip, CheckBoxShowsTheSinesMeasurements) {
    Hover hover("ch0=sine,1000,1.5,0.2,0;rate=256000");
    const std::wstring tip = hover.TooltipOver(IDC_CH0, L"CH0\n");
    ASSERT_FALSE(tip.empty()) << "no tooltip over CH0";
    SCOPED_TRACE(std::string(tip.begin(), tip.end()));
    // Exact to a count: the window holds whole periods.
    EXPECT_NEAR(-1.3, NumberAfter(tip, L"Minimum  "), kCountAt2V);
    EXPECT_NEAR(1.7, NumberAfter(tip, L"Maximum  "), kCountAt2V);
    EXPECT_NEAR(3.0, NumberAfter(tip, L"Peak-to-peak  "), 2 * kCountAt2V);
    EXPECT_NEAR(0.2, NumberAfter(tip, L"Mean  "), kCountAt2V);
    EXPECT_NEAR(std::sqrt(0.2 * 0.2 + 1.5 * 1.5 / 2), NumberAfter(tip, L"RMS  "), kCountAt2V);
    // Within one period per window of 0.1 s.
    EXPECT_NE(std::wstring::npos, tip.find(L" kHz"));
    EXPECT_NEAR(1.0, NumberAfter(tip, L"Frequency  "), 0.010);
    EXPECT_NE(std::wstring::npos, tip.find(L"Period  1.0"));
    EXPECT_EQ(std::wstring::npos, tip.find(L"clipped"));

    // CH1's box shows CH1's own.
    EXPECT_FALSE(hover.TooltipOver(IDC_CH1, L"CH1\n").empty());

    // Stopped and repainted, the plot keeps its picture, and the box reads it.
    ASSERT_EQ(hover.running.Press(IDC_STOP), driver::Outcome::Handled);
    hover.running.RepaintPlot();
    const std::wstring stopped = hover.TooltipOver(IDC_CH0, L"CH0\n");
    EXPECT_NEAR(1.7, NumberAfter(stopped, L"Maximum  "), kCountAt2V) << std::string(stopped.begin(), stopped.end());
}

TEST(Readout, FollowsTheMouseOverTheDataAreaAndReadsItsColumn) {
    const double offset = 0.2, amplitude = 1.5;
    Hover hover("ch0=sine,1000,1.5,0.2,0;rate=256000");
    const RECT area = hover.DataArea();
    std::wstring tip;
    for (const int dx : {37, 211, 388}) {
        SCOPED_TRACE(dx);
        const POINT at = {area.left + dx, (area.top + area.bottom) / 2};
        tip = hover.TooltipAt(at, L"t = ", tip);
        ASSERT_FALSE(tip.empty()) << "no readout over the data area";
        SCOPED_TRACE(std::string(tip.begin(), tip.end()));

        // The column from its time, printed to a tenth of a column.
        const double ms = NumberAfter(tip, L"t = ");
        const int column = static_cast<int>(std::lround(ms / 1000 * kRate / kDecimation));
        EXPECT_NEAR(ms, column * kDecimation / kRate * 1000, 0.006);
        double sum = 0, lo = INFINITY, hi = -INFINITY;
        for (int s = column * kDecimation; s < (column + 1) * kDecimation; ++s) {
            const double v = Sine(offset, amplitude, s);
            sum += v;
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
        }
        // Three decimals on the +-2 V axis, and the counts' quantisation.
        const double shown = 0.0005 + kCountAt2V;
        EXPECT_NEAR(sum / kDecimation, NumberAfter(tip, L"\nCH0  "), shown);
        EXPECT_NEAR(lo, NumberAfter(tip, L"V  ("), shown);
        EXPECT_NEAR(hi, NumberAfter(tip, L"\u2026 "), shown);
        // Every channel of the picture, in the channel list's order.
        const std::size_t ch0 = tip.find(L"\nCH0  "), ch3 = tip.find(L"\nCH3  ");
        EXPECT_TRUE(ch0 != std::wstring::npos && ch3 != std::wstring::npos && ch0 < tip.find(L"\nCH1  ") &&
                    tip.find(L"\nCH2  ") < ch3);
    }

    // It goes as the plot's menu opens under the mouse, and comes back as
    // the mouse moves on after the menu.
    const POINT onPlot = {area.left + 150, area.top + 40};
    ASSERT_FALSE(hover.TooltipAt(onPlot, L"t = ", tip).empty());
    POINT inPlot = onPlot;
    MapWindowPoints(hover.running.dialog, driver::Control(hover.running.dialog, IDC_PLOT), &inPlot, 1);
    driver::RightClickPlot(hover.running.dialog, inPlot);
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::OpenMenus(hover.running.program) > 0; })) << "no menu";
    EXPECT_TRUE(hover.ReadoutGoes()) << "the readout stayed beside the menu";
    driver::PostKey(hover.running.dialog, VK_ESCAPE);
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::OpenMenus(hover.running.program) == 0; }));
    EXPECT_FALSE(hover.TooltipAt(POINT{onPlot.x + 40, onPlot.y}, L"t = ").empty());

    // It leaves with the mouse: over the margin, and over a button.
    EXPECT_TRUE(driver::MovePointer(hover.running.dialog, POINT{area.left - 20, area.top + 30}));
    EXPECT_TRUE(hover.ReadoutGoes());
    EXPECT_FALSE(hover.TooltipAt(POINT{area.left + 100, area.top + 30}, L"t = ").empty());
    EXPECT_TRUE(driver::MovePointer(driver::Control(hover.running.dialog, IDC_STOP), POINT{10, 10}));
    EXPECT_TRUE(hover.ReadoutGoes());
}

TEST(MeasureClipping, AFiveVoltSineOnTheTwoVoltRange) {
    Hover hover("ch0=sine,1000,5,0,0;rate=256000");
    const std::wstring tip = hover.TooltipOver(IDC_CH0, L"CH0\n");
    ASSERT_FALSE(tip.empty());
    EXPECT_NE(std::wstring::npos, tip.find(L"\nclipped")) << std::string(tip.begin(), tip.end());
    EXPECT_NEAR(2.0, NumberAfter(tip, L"Maximum  "), kCountAt2V);

    // Most of the sine lies beyond 2 V: some column near the left edge reads so.
    const RECT area = hover.DataArea();
    bool marked = false;
    std::wstring readout;
    for (int dx = 2; dx < 40 && !marked; dx += 3) {
        readout = hover.TooltipAt(POINT{area.left + dx, area.top + 40}, L"t = ", readout);
        const std::size_t line = readout.find(L"\nCH0  ");
        marked = line != std::wstring::npos && readout.find(L"clipped", line) < readout.find(L"\nCH1", line);
    }
    EXPECT_TRUE(marked);
}

}  // namespace
