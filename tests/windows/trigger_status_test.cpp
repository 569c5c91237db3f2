// The trigger's status line as a user sees it: laid out in the plot
// control's font it stays clear of the measurements table at every DPI;
// on the screen it tells the source, edge and level and what the trigger is
// doing, from Trig'd to Waiting, Held and Stopped, that Force trigger shows
// the newest half buffer, and that a source that is not acquired says so.
// CH0 alone at 20,000 Sa/s, worked through the plot's menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/plan.h"
#include "device/device_library.h"
#include "plot/plot_layout.h"
#include "plot/top_down_bitmap_win.h"
#include "plot/trigger_status.h"
#include "running_program.h"
#include "screen_font.h"

namespace {

using e2e::RunningProgram;

// The widest tables and lines the program shows: four channels clipped on
// +-10 V at full scale, and a status of the longest level and word.
TEST(TriggerStatusFit, ClearOfTheFourChannelTableAtEveryDpi) {
    const wchar_t* widest = L"CH3 \u2193 -10.00 V  Waiting";
    for (const e2e::Screen& screen : e2e::kScreens) {
        SCOPED_TRACE(testing::Message() << screen.dpi << " DPI");
        const e2e::ScreenFont font(screen.dpi);
        const PlotLayout layout = PlotLayoutFor(screen.dpi);
        const PixelRect plot = DataAreaOf(screen.width, screen.height, layout);
        PlotFrame frame;
        frame.plan.channelCount = 4;
        frame.plan.scansPerHalf = 4500;
        frame.plan.actualRate = 1000.0;
        for (int i = 0; i < 4; ++i) {
            frame.plan.channels[i] = static_cast<std::uint16_t>(i);
            frame.plan.voltsPerCount[i] = VoltsPerCountFor(kRangeBipolar10V);
            frame.measurements[i].samples = 4500;
            frame.measurements[i].minimum = INT16_MIN;
            frame.measurements[i].maximum = INT16_MAX;
        }
        frame.yAxis.value.Set(-10.0f, 10.0f);
        const TableFont tableFont = TableFontOf(font.memory.dc);
        const PixelRect table = LayOutMeasurementTable(frame, plot, layout, tableFont).box;
        const PixelRect alone = LayOutTriggerStatus(widest, plot, PixelRect{}, layout, tableFont).box;
        const PixelRect beside = LayOutTriggerStatus(widest, plot, table, layout, tableFont).box;
        EXPECT_TRUE(beside.left >= table.right || beside.top >= table.bottom) << "covers the table";
        EXPECT_GE(alone.top, plot.top + layout.triggerMarkLength) << "covers the trigger's tick";
        EXPECT_GE(alone.left, plot.left + layout.triggerMarkLength) << "covers the level mark";
        EXPECT_LE(beside.bottom, plot.bottom);
        EXPECT_EQ(tableFont.widthOf(widest) + 2 * layout.tablePadding, alone.right - alone.left) << "cut";
    }
}

// The line as the program draws it at the screen's DPI, over a data area
// without the table: its box and its pixels, 0x00RRGGBB.
struct StatusPicture {
    PixelRect box;
    std::vector<std::uint32_t> pixels;
};

StatusPicture Drawn(const std::wstring& text, const PixelRect& plot) {
    const int dpi = e2e::ScreenDpi();
    const e2e::ScreenFont font(dpi);
    const TriggerStatusLine line =
        LayOutTriggerStatus(text.c_str(), plot, PixelRect{}, PlotLayoutFor(dpi), TableFontOf(font.memory.dc));
    const int width = line.box.right - line.box.left, height = line.box.bottom - line.box.top;
    BITMAPINFO info = TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    const GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const MemoryDc memory(nullptr);
    const Selection selectedBitmap(memory.dc, bitmap.handle);
    const Selection selectedFont(memory.dc, font.font.handle);
    const RECT all = {0, 0, width, height};
    FillRect(memory.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(memory.dc, TRANSPARENT);
    SetTextColor(memory.dc, kStatusColour);
    TextOutW(memory.dc, line.textLeft - line.box.left, line.textTop - line.box.top, text.c_str(),
             static_cast<int>(text.size()));
    GdiFlush();
    StatusPicture picture{line.box, {}};
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) picture.pixels.push_back(pixels[i] & 0xFFFFFF);
    return picture;
}

// The pixels of the capture in the status line's box that differ from the
// line drawn with text; -1 without a capture.
int DifferFromStatus(const driver::Capture& capture, const std::wstring& text) {
    if (capture.width == 0) return -1;
    const PixelRect plot = DataAreaOf(capture.width, capture.height, PlotLayoutFor(e2e::ScreenDpi()));
    const StatusPicture expected = Drawn(text, plot);
    const int width = expected.box.right - expected.box.left;
    int differing = 0;
    for (int y = expected.box.top; y < expected.box.bottom; ++y) {
        for (int x = expected.box.left; x < expected.box.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y - expected.box.top) * width + (x - expected.box.left);
            differing += capture.At(x, y) != expected.pixels[i];
        }
    }
    return differing;
}

// Pixels of the status line's grey anywhere in the data area's top strip.
int StatusGreyAtTheTop(const driver::Capture& capture) {
    const PixelRect plot = DataAreaOf(capture.width, capture.height, PlotLayoutFor(e2e::ScreenDpi()));
    int count = 0;
    for (int y = plot.top; y < plot.top + (plot.bottom - plot.top) / 4; ++y)
        for (int x = plot.left; x < plot.right; ++x) count += capture.At(x, y) == ArgbOf(kStatusColour, 0);
    return count;
}

struct StatusUser : RunningProgram {
    explicit StatusUser(const std::string& sim) : RunningProgram(sim) {}

    void ChooseByKey(const std::wstring& mnemonics) {
        driver::PostKey(Control(IDC_START), VK_APPS);
        ASSERT_TRUE(driver::ChooseFromMenu(program, dialog, mnemonics)) << "no menu opened, or it stayed open";
    }
    // Waits until the status line reads text, as a user waits to read it.
    bool Shows(const std::wstring& text, const std::string& label) {
        driver::Capture capture;
        const bool shown = driver::WaitUntil([&] {
            capture = driver::CapturePlot(dialog);
            return DifferFromStatus(capture, text) == 0;
        });
        driver::SaveCapture(capture, label);
        if (!shown) ADD_FAILURE() << testing::PrintToString(text) << ": " << DifferFromStatus(capture, text)
                                  << " pixels differ";
        return shown;
    }
};

// The rows that CH0's colour reaches in the data area.
int RedRowSpan(const driver::Capture& capture) {
    const PixelRect plot = DataAreaOf(capture.width, capture.height, PlotLayoutFor(e2e::ScreenDpi()));
    int top = capture.height, bottom = -1;
    for (int y = plot.top; y < plot.bottom; ++y)
        for (int x = plot.left + 20; x < plot.right; ++x) {
            if (capture.At(x, y) != e2e::TraceColour(0)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return bottom - top;
}

// A sine that goes flat after 40 half buffers (3.6 s): triggered on CH0 it
// says Trig'd, in Normal it then says Waiting over the last triggered
// picture, Force trigger shows the flat newest half buffer (on an axis in
// millivolts), and Hold and Stop say Held and Stopped, on the copied
// picture too. Untriggered and live, nothing is said.
TEST(TriggerStatusOnScreen, TellsTheSourceEdgeLevelAndWhatTheTriggerIsDoing) {
    StatusUser user("ch0=sine,50,1.5,0,0;still_after=40;report_every=1");
    ASSERT_NE(user.dialog, nullptr);
    for (int id : {IDC_CH1, IDC_CH2, IDC_CH3}) user.Press(id);
    user.Press(IDC_START);
    ASSERT_TRUE(user.WaitForTraces());
    EXPECT_EQ(0, StatusGreyAtTheTop(driver::CapturePlot(user.dialog))) << "a status with the trigger off";

    user.ChooseByKey(L"t0");
    EXPECT_TRUE(user.Shows(L"CH0 \u2191 0.00 V  Trig'd", "trigd"));
    user.ChooseByKey(L"tn");
    EXPECT_TRUE(user.Shows(L"CH0 \u2191 0.00 V  Waiting", "waiting"));
    ASSERT_GE(user.Reported("transfers"), 40) << "waiting while the sine still crossed";
    const driver::Capture waiting = driver::CapturePlot(user.dialog);
    EXPECT_GT(RedRowSpan(waiting), 100) << "the last triggered picture stays";

    user.ChooseByKey(L"tf");  // Force trigger: the flat line, once
    EXPECT_TRUE(driver::WaitUntil([&] { return RedRowSpan(driver::CapturePlot(user.dialog)) <= 2; }))
        << "the forced picture is not the newest half buffer";
    // The flat line's axis is in millivolts, and so is the level.
    EXPECT_TRUE(user.Shows(L"CH0 \u2191 0.00 mV  Waiting", "waiting-again"));

    driver::PostKey(user.Control(IDC_START), VK_PAUSE);
    EXPECT_TRUE(user.Shows(L"CH0 \u2191 0.00 mV  Held", "held"));
    ASSERT_EQ(user.Press(IDC_STOP), driver::Outcome::Handled);
    EXPECT_TRUE(user.Shows(L"CH0 \u2191 0.00 mV  Stopped", "stopped"));

    // Copy picture draws the status line too: the copy is what is shown.
    ASSERT_TRUE(driver::ClearClipboard());
    ASSERT_TRUE(driver::PressChord(user.dialog, {VK_CONTROL, 'C'}));
    std::optional<driver::Capture> copied;
    ASSERT_TRUE(driver::WaitUntil([&] { return (copied = driver::ClipboardBitmap()).has_value(); }));
    EXPECT_EQ(0, DifferFromStatus(*copied, L"CH0 \u2191 0.00 mV  Stopped"));
    const driver::Capture shown = driver::CapturePlot(user.dialog);
    EXPECT_TRUE(shown.pixels == copied->pixels) << e2e::Difference(shown, *copied);
}

// CH0 chosen as the source, then unticked: the status says so before any
// run, and a run without CH0 shows its live pictures untriggered.
TEST(TriggerStatusOnScreen, ASourceThatIsNotAcquiredIsSaid) {
    StatusUser user("ch1=sine,50,1,0,0");
    ASSERT_NE(user.dialog, nullptr);
    user.ChooseByKey(L"t0");
    EXPECT_TRUE(user.Shows(L"CH0 \u2191 0.00 V", "on-ch0"));
    user.Press(IDC_CH0);
    EXPECT_TRUE(user.Shows(L"CH0 not acquired", "not-acquired"));
    user.Press(IDC_START);
    EXPECT_TRUE(driver::WaitUntil([&] { return e2e::CountColour(driver::CapturePlot(user.dialog), e2e::TraceColour(1)) > 0; }));
    EXPECT_TRUE(user.Shows(L"CH0 not acquired", "not-acquired-running"));
}

}  // namespace
