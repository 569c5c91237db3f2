// The spectrum view as a user sees it: chosen from the plot's View menu, a
// 1 kHz sine on CH0 at the 20,000 Sa/s the program starts with shows its
// peak at the 1 kHz column and at its level's row on the dBV axis; the
// readout over the peak reads its frequency; Copy data pastes the bins;
// Time and spectrum shows both pictures; and back in Time the picture is
// the one it was, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plot/plot_layout.h"
#include "plot/spectrum_view.h"
#include "running_program.h"
#include "split_text.h"

namespace {

using e2e::ButtonFace;
using e2e::CountColour;
using e2e::Difference;
using e2e::RunningProgram;
using e2e::TraceColour;

// A 1 V sine (-3.01 dBV) on CH0, a little noise on the others, so that no
// channel is silent: a silent one would take the level axis down to the
// lowest level a bin reads.
constexpr const char* kSine =
    "ch0=sine,1000,1,0,0; ch1=dc,0,0,0,0.001; ch2=dc,0,0,0,0.001; ch3=dc,0,0,0,0.001";
constexpr double kSineDbv = -3.0103;
constexpr double kHalfRate = 10000.0;
// At 20,000 Sa/s a half buffer holds 1,792 scans, and the spectrum the
// fast length below: 1,728, bins of 11.57 Hz.
constexpr int kSpectrumLength = 1728;
constexpr double kBinHz = 20000.0 / kSpectrumLength;

struct SpectrumUser : RunningProgram {
    SpectrumUser() : RunningProgram(kSine) {}

    PlotLayout Layout() const { return e2e::ScreenLayout(); }
    PixelRect DataArea(const driver::Capture& capture) const { return e2e::DataAreaOfCapture(capture); }
    POINT PlotCentre() const {
        RECT plot{};
        GetClientRect(Control(IDC_PLOT), &plot);
        return POINT{plot.right / 2, plot.bottom / 2};
    }
    // The plot's menu opened at its centre, walked by mnemonics.
    bool Choose(const std::wstring& mnemonics) {
        driver::RightClickPlot(dialog, PlotCentre());
        return driver::ChooseFromMenu(program, dialog, mnemonics);
    }
    bool StartAndWait() { return PressHandled(IDC_START) && WaitForTraces(); }
};

bool PeakNear1kHz(const driver::Capture& c, const PixelRect& area);

// Started, with View > Spectrum chosen: the spectrum once its peak shows.
driver::Capture StartAndShowSpectrum(SpectrumUser& user, PixelRect& area) {
    EXPECT_TRUE(user.StartAndWait());
    EXPECT_TRUE(user.Choose(L"vs"));
    area = user.DataArea(driver::CapturePlot(user.dialog));
    return user.CaptureWhen("spectrum", [&](const driver::Capture& c) { return PeakNear1kHz(c, area); });
}

// The highest pixel of a channel's colour within area: the spectrum's peak.
std::optional<POINT> HighestOf(const driver::Capture& c, const PixelRect& area, int channel) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (c.At(x, y) == TraceColour(channel)) return POINT{x, y};
    return std::nullopt;
}

// A channel's pixels across the whole width of the rows from top to bottom.
int ChannelPixelsInRows(const driver::Capture& c, int top, int bottom, int channel) {
    return e2e::CountColourIn(c, TraceColour(channel), PixelRect{0, top, c.width, bottom});
}

// The rows of the level axis's ticks, top to bottom: drawn left of the data
// area, in a column that only long ticks cross.
std::vector<int> LevelTickRows(const driver::Capture& c, const PixelRect& area, const PlotLayout& layout) {
    const int column = area.left - layout.longTickFrom + 1;
    std::vector<int> rows;
    for (int y = area.top; y < area.bottom; ++y)
        if (c.At(column, y) != ButtonFace()) rows.push_back(y);
    return rows;
}

// 0 Hz at the left column, half the rate at the right one.
double ColumnOf(const PixelRect& area, double hz) { return area.left + (area.right - 1 - area.left) * hz / kHalfRate; }

bool PeakNear1kHz(const driver::Capture& c, const PixelRect& area) {
    const std::optional<POINT> peak = HighestOf(c, area, 0);
    return peak && std::fabs(peak->x - ColumnOf(area, 1000.0)) <= 1.0;
}

TEST(SpectrumOnScreen, ASinesPeakLiesOnItsColumnAndItsLevelsRowAndTheReadoutReadsIt) {
    SpectrumUser user;
    ASSERT_NE(user.dialog, nullptr);
    PixelRect area = {};
    const driver::Capture shown = StartAndShowSpectrum(user, area);

    const std::optional<POINT> peak = HighestOf(shown, area, 0);
    ASSERT_TRUE(peak) << "no CH0 line over the data area";
    EXPECT_NEAR(ColumnOf(area, 1000.0), peak->x, 1.0) << "the 1 kHz column, within one column";

    // Ticks every 20 dB, the top one on the top row at 10 dB above the peak
    // rounded up to a step: 20 dBV.
    const std::vector<int> ticks = LevelTickRows(shown, area, user.Layout());
    ASSERT_GE(ticks.size(), 4u) << "no level axis";
    EXPECT_EQ(area.top, ticks.front());
    EXPECT_EQ(area.bottom - 1, ticks.back());
    const double stepRows = static_cast<double>(ticks.back() - ticks.front()) / (ticks.size() - 1);
    const double expectedRow = area.top + (20.0 - kSineDbv) / 20.0 * stepRows;
    EXPECT_NEAR(expectedRow, peak->y, stepRows) << "the -3 dBV row, within one label step";

    // The readout over the peak: its bin, and on its column the peak's
    // frequency between bins.
    HWND plot = user.Control(IDC_PLOT);
    const int row = (area.top + area.bottom) / 2;
    const auto readoutAt = [&](int x, const std::function<bool(const std::wstring&)>& wanted) {
        return user.TooltipAt(plot, POINT{x, row}, POINT{-1, -3},
                              [&](const std::wstring& text) { return text.rfind(L"f = ", 0) == 0 && wanted(text); });
    };
    // From a few columns off, as a hand comes to the peak.
    const std::wstring beside = readoutAt(peak->x - 4, [](const std::wstring&) { return true; });
    EXPECT_EQ(std::wstring::npos, beside.find(L"peak")) << "four columns off the peak";
    const std::wstring tip =
        readoutAt(peak->x, [](const std::wstring& text) { return text.find(L"peak") != std::wstring::npos; });
    SetCursorPos(0, 0);
    ASSERT_FALSE(tip.empty()) << "no readout on the peak; beside it: " << std::string(beside.begin(), beside.end());
    SCOPED_TRACE(std::string(tip.begin(), tip.end()));
    EXPECT_NE(std::wstring::npos, tip.find(L"1.000 kHz"));
    EXPECT_NE(std::wstring::npos, tip.find(L"\nCH0  "));
    EXPECT_NE(std::wstring::npos, tip.find(L"\nCH3  "));
}

TEST(SpectrumOnScreen, CopyDataPastesEveryBinWithEachChannelsLevel) {
    SpectrumUser user;
    ASSERT_NE(user.dialog, nullptr);
    PixelRect area = {};
    StartAndShowSpectrum(user, area);
    ASSERT_TRUE(user.PressHandled(IDC_STOP));

    ASSERT_TRUE(driver::ClearClipboard());
    ASSERT_TRUE(user.Choose(L"d"));
    std::optional<std::wstring> text;
    ASSERT_TRUE(driver::WaitUntil([&] { return (text = driver::ClipboardText()).has_value(); }))
        << "nothing on the clipboard";
    const std::vector<std::wstring> lines = Split(*text, L"\r\n");
    ASSERT_EQ(static_cast<std::size_t>(kSpectrumLength / 2 + 1 + 2), lines.size())
        << "the header, every bin from 0 to half the rate, and nothing after the last line end";
    EXPECT_EQ(L"f (Hz), 1728 scans at 20000 Sa/s, Hann window\tCH0 (dBV)\tCH1 (dBV)\tCH2 (dBV)\tCH3 (dBV)", lines[0]);
    EXPECT_EQ(L"", lines.back());

    // CH0's highest bin is the one nearest 1 kHz, at the sine's level less
    // at most the Hann window's scalloping loss of 1.42 dB.
    double highest = -INFINITY, highestHz = 0.0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::wstring> cells = Split(lines[i], L"\t");
        ASSERT_EQ(5u, cells.size()) << i;
        const double hz = std::wcstod(cells[0].c_str(), nullptr);
        EXPECT_NEAR((i - 1) * kBinHz, hz, 0.01);
        const double level = std::wcstod(cells[1].c_str(), nullptr);
        if (level > highest) highest = level, highestHz = hz;
    }
    EXPECT_NEAR(1000.0, highestHz, kBinHz / 2);
    EXPECT_LE(highest, kSineDbv + 0.05);
    EXPECT_GE(highest, kSineDbv - 1.43);
}

TEST(SpectrumOnScreen, TimeAndSpectrumShowsBothAndTimeAloneGivesThePictureBack) {
    SpectrumUser user;
    ASSERT_NE(user.dialog, nullptr);
    ASSERT_TRUE(user.StartAndWait());
    ASSERT_TRUE(user.PressHandled(IDC_STOP));
    user.RepaintPlot();
    const driver::Capture time = driver::CapturePlot(user.dialog);
    driver::SaveCapture(time, "time");
    const PixelRect area = user.DataArea(time);

    ASSERT_TRUE(user.Choose(L"va"));
    const ViewAreas views = ViewAreasOf(PlotView::TimeAndSpectrum, area, user.Layout());
    const int upperBottom = views.time.bottom;
    const int lowerTop = views.spectrum.top;
    const driver::Capture both = user.CaptureWhen("time and spectrum", [&](const driver::Capture& c) {
        return c.At(area.left + 1, upperBottom + 1) == ButtonFace();
    });
    // The kept picture's sine above, its spectrum below, nothing between.
    EXPECT_GT(ChannelPixelsInRows(both, area.top, upperBottom, 0), area.right - area.left) << "no time picture above";
    EXPECT_GT(ChannelPixelsInRows(both, lowerTop, area.bottom, 0), (area.right - area.left) / 2) << "no spectrum below";
    EXPECT_EQ(0, ChannelPixelsInRows(both, upperBottom, lowerTop, 0)) << "a trace in the gap between the pictures";
    const std::optional<POINT> peak = HighestOf(both, PixelRect{area.left, lowerTop, area.right, area.bottom}, 0);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(ColumnOf(area, 1000.0), peak->x, 1.0);

    ASSERT_TRUE(user.Choose(L"vs"));
    ASSERT_TRUE(user.Choose(L"vt"));
    user.RepaintPlot();
    const driver::Capture back = driver::CapturePlot(user.dialog);
    driver::SaveCapture(back, "time again");
    EXPECT_TRUE(back.pixels == time.pixels) << Difference(time, back);
}

// In Time and spectrum the cursors belong to the time picture above: V1
// and V2 (at half the value axis's bound either side of 0 V) and the
// dashed lines of A and B lie within it, and nothing of theirs on the
// spectrum below.
TEST(SpectrumOnScreen, TimeAndSpectrumKeepsTheCursorsOnTheTimePicture) {
    SpectrumUser user;
    ASSERT_NE(user.dialog, nullptr);
    ASSERT_TRUE(user.StartAndWait());
    ASSERT_TRUE(user.PressHandled(IDC_STOP));
    ASSERT_TRUE(user.Choose(L"cv"));
    ASSERT_TRUE(user.Choose(L"va"));
    const PixelRect area = user.DataArea(driver::CapturePlot(user.dialog));
    const ViewAreas views = ViewAreasOf(PlotView::TimeAndSpectrum, area, user.Layout());
    const int upperBottom = views.time.bottom;
    const int lowerTop = views.spectrum.top;
    const driver::Capture both = user.CaptureWhen("time and spectrum", [&](const driver::Capture& c) {
        return c.At(area.left + 1, upperBottom + 1) == ButtonFace();
    });
    driver::SaveCapture(both, "cursors over time and spectrum");
    // White, the cursors' colour, across the data area from row top to bottom.
    const auto whiteIn = [&](int top, int bottom) {
        return e2e::CountColourIn(both, 0x00FFFFFFu, PixelRect{area.left, top, area.right, bottom});
    };
    EXPECT_EQ(0, whiteIn(lowerTop, area.bottom)) << "a cursor on the spectrum";
    // V1 and V2 a quarter of the upper picture's height from its edges, dashed.
    const int quarter = (upperBottom - area.top) / 4;
    const int width = area.right - area.left;
    EXPECT_GT(whiteIn(area.top + quarter - 2, area.top + quarter + 3), width / 5) << "no V1 on the time picture";
    EXPECT_GT(whiteIn(upperBottom - quarter - 3, upperBottom - quarter + 2), width / 5) << "no V2 on the time picture";
}

}  // namespace
