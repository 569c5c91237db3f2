// The measurements table over the plot: laid out in the plot control's font
// it fits the data area with four channels at every DPI; ticked in the
// plot's menu as a user ticks it, it shows each channel's row in its colour
// at the data area's top-left and changes nothing else, a held picture keeps
// its table while the acquisition goes on, and unticked the picture is as
// it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "device/device_library.h"
#include "acquisition/plan.h"
#include "plot/measurement_table.h"
#include "plot/plot_layout.h"
#include "running_program.h"
#include "screen_font.h"

namespace {

using e2e::RunningProgram;

// A picture of CH0 to CH3 on a range under a value axis of +-bound, each
// channel a square wave between the counts low and high with a period of
// periodScans at rate.
void FillFrame(PlotFrame& frame, std::uint16_t rangeCode, float bound, std::int16_t low, std::int16_t high,
               int periodScans = 1500, double rate = 1000.0) {
    PlotPlan& plan = frame.plan;
    plan.channelCount = 4;
    plan.scansPerHalf = 3 * periodScans;
    plan.actualRate = rate;
    for (int i = 0; i < 4; ++i) {
        plan.channels[i] = static_cast<std::uint16_t>(i);
        plan.voltsPerCount[i] = VoltsPerCountFor(rangeCode);
    }
    // As Auto publishes it: the axis shows the autoscale's bound.
    frame.yAxis.value.Set(-bound, bound);
    frame.yAxis.autoscaleBound = bound;
    std::vector<std::int16_t> scans;
    for (int s = 0; s < plan.scansPerHalf; ++s) {
        scans.insert(scans.end(), 4, s % periodScans < periodScans / 2 ? high : low);
    }
    MeasureChannels(scans.data(), plan.scansPerHalf, 4, frame.measurements);
}

// The widest tables the program can show: every channel clipped, at either
// range with its axis at full scale, a signal so slow that its frequency is
// in millihertz, and one in millivolts.
TEST(MeasureTableFit, FourChannelsFitTheDataAreaAtEveryDpi) {
    struct Case {
        const char* desc;
        std::uint16_t range;
        float bound;
        std::int16_t low, high;
    };
    const Case cases[] = {
        {"+-10 V, clipped", kRangeBipolar10V, 10.0f, INT16_MIN, INT16_MAX},
        {"+-2 V, clipped", kRangeBipolar2V, 2.0f, INT16_MIN, INT16_MAX},
        {"+-50 mV on +-10 V", kRangeBipolar10V, 0.05f, -163, 163},
    };
    for (const e2e::Screen& screen : e2e::kScreens) {
        SCOPED_TRACE(testing::Message() << screen.dpi << " DPI");
        const e2e::ScreenFont font(screen.dpi);
        const PlotLayout layout = PlotLayoutFor(screen.dpi);
        const PixelRect plot = DataAreaOf(screen.width, screen.height, layout);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.desc);
            PlotFrame frame;
            FillFrame(frame, c.range, c.bound, c.low, c.high);
            const MeasurementTable table = LayOutMeasurementTable(frame, plot, layout, TableFontOf(font.memory.dc));
            ASSERT_EQ(5, table.rowCount);
            // Cut at an edge, the box would end on it.
            EXPECT_LT(table.box.right, plot.right);
            EXPECT_LT(table.box.bottom, plot.bottom);
            std::printf("%d DPI, %s: table %d x %d of the data area's %d x %d\n", screen.dpi, c.desc,
                        table.box.right - table.box.left, table.box.bottom - table.box.top, plot.right - plot.left,
                        plot.bottom - plot.top);
        }
    }
}

// Four channels of known signals on +-2 V, apart from each other and within
// +-1.6 V, so that the value axis runs over +-2 V and CH0's mean line shows
// under none of the others; the module grants exactly 256,000 Sa/s.
constexpr const char* kFourSignals =
    "ch0=sine,1000,0.4,1.2,0; ch1=square,500,0.4,0.2,0; ch2=triangle,2000,0.3,-0.6,0; ch3=dc,0,0,-1.4,0;"
    "rate=256000; report_every=1";
constexpr int kRange2V = 1;  // the range list's entry

struct Overlay : RunningProgram {
    Overlay() : RunningProgram(kFourSignals) {
        ChooseRange(kRange2V);
        EXPECT_EQ(Press(IDC_START), driver::Outcome::Handled);
    }

    // A right-click in the data area, then the item's mnemonic.
    void ChooseFromMenu(wchar_t mnemonic) {
        driver::RightClickPlot(dialog, POINT{200, 150});
        ASSERT_TRUE(driver::WaitUntil([&] { return driver::OpenMenus(program) > 0; })) << "no menu opened";
        driver::PostChar(dialog, mnemonic);
        ASSERT_TRUE(driver::WaitUntil([&] { return driver::OpenMenus(program) == 0; })) << "the menu stayed open";
        // The menu reaches below the data area, which the item's own repaint
        // leaves alone: a capture could still find the menu's edge there.
        RepaintPlot();
    }

    driver::Capture Picture() {
        driver::WaitUntilPainted(dialog);
        return driver::CapturePlot(dialog);
    }
};

// The table's box at the screen's DPI. Its columns are as wide as the
// widest text that the +-2 V axis and range can give, whatever the values,
// so the box of any four channels measured there, none clipped, is the
// program's.
MeasurementTable ExpectedTable(const PixelRect& plot) {
    const int dpi = e2e::ScreenDpi();
    const e2e::ScreenFont font(dpi);
    PlotFrame frame;
    FillFrame(frame, kRangeBipolar2V, 2.0f, -100, 100);
    return LayOutMeasurementTable(frame, plot, PlotLayoutFor(dpi), TableFontOf(font.memory.dc));
}

bool Inside(const PixelRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Pixels of a row of the table in its colour. Inside the box the backing
// hides the traces, and the heads' grey is no trace's colour.
int InRowColour(const driver::Capture& picture, const MeasurementTable& table, int r) {
    if (picture.width == 0) return -1;  // no capture: neither shown nor gone
    const TableRow& row = table.rows[r];
    const int lineHeight = table.rows[1].top - table.rows[0].top;
    int count = 0;
    for (int y = row.top; y < row.top + lineHeight; ++y) {
        for (int x = table.box.left; x < table.box.right; ++x) count += picture.At(x, y) == ArgbOf(row.colour, 0);
    }
    return count;
}

TEST(MeasureOverlay, TickedOverAHeldPictureShowsTheTableAloneAndUntickedRestoresIt) {
    Overlay app;
    ASSERT_TRUE(app.WaitForTraces());
    // Held, every capture is of the same frame.
    driver::PostKey(app.Control(IDC_START), VK_PAUSE);
    Sleep(200);
    const driver::Capture plain = app.Picture();
    ASSERT_GT(plain.width, 0);
    const PixelRect plot = DataAreaOf(plain.width, plain.height, PlotLayoutFor(e2e::ScreenDpi()));

    app.ChooseFromMenu(L'm');
    driver::Capture shown;
    ASSERT_TRUE(driver::WaitUntil([&] {
        shown = app.Picture();
        return shown.width == plain.width && shown.pixels != plain.pixels;
    })) << "no table";
    driver::SaveCapture(plain, "plain");
    driver::SaveCapture(shown, "table");

    const MeasurementTable table = ExpectedTable(plot);
    ASSERT_EQ(5, table.rowCount);
    const PixelRect& box = table.box;
    int changedOutside = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) changedOutside += !Inside(box, x, y) && shown.At(x, y) != plain.At(x, y);
    }
    EXPECT_EQ(0, changedOutside) << "the table reached beyond its box";
    // Each row's text in its own colour: the heads, then CH0 to CH3.
    for (int r = 0; r < table.rowCount; ++r) EXPECT_GT(InRowColour(shown, table, r), 40) << "row " << r;

    // The half buffers go on; the held picture keeps its table.
    const long long before = app.Reported("transfers");
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Reported("transfers") >= before + 6; }));
    app.RepaintPlot();
    EXPECT_TRUE(app.Picture().pixels == shown.pixels) << "the held picture's table changed";

    app.ChooseFromMenu(L'm');
    EXPECT_TRUE(driver::WaitUntil([&] { return app.Picture().pixels == plain.pixels; }))
        << "unticked, the picture is not as before";
}

// Not held, the table comes with every new picture, until it is unticked.
TEST(MeasureOverlay, ComesWithTheNewestPicturesUntilUnticked) {
    Overlay app;
    app.ChooseFromMenu(L'm');
    ASSERT_TRUE(app.WaitForTraces());
    const driver::Capture first = app.Picture();
    ASSERT_GT(first.width, 0);
    const MeasurementTable table =
        ExpectedTable(DataAreaOf(first.width, first.height, PlotLayoutFor(e2e::ScreenDpi())));
    ASSERT_EQ(5, table.rowCount);
    driver::Capture picture;
    for (int i = 0; i < 5; ++i) {
        Sleep(110);
        picture = app.Picture();
        SCOPED_TRACE(testing::Message() << "picture " << i);
        for (int r = 0; r < table.rowCount; ++r) EXPECT_GT(InRowColour(picture, table, r), 40) << "row " << r;
    }
    driver::SaveCapture(picture, "live");
    app.ChooseFromMenu(L'm');
    EXPECT_TRUE(driver::WaitUntil([&] { return InRowColour(app.Picture(), table, 0) == 0; }))
        << "unticked, the table stays";
}

}  // namespace
