// The View submenu's items: each leaves its settings, and the split of the
// data area for both pictures.
#include <gtest/gtest.h>

#include "plot/plot_layout.h"
#include "plot/spectrum_view.h"
#include "plot_area.h"
#include "ui/spectrum_commands.h"

namespace {

// Turns each choice of view, window and averaging into its command, applies that to the default
// settings and checks the field it should set; then splits a data area between the two pictures.
// SpectrumSettingsAfter gives either new settings or an empty result, and the empty one means that
// the command is not about the spectrum.
TEST(SpectrumCommands, EveryItemLeavesItsSettingsAndTheMenuMarksThem) {
    const SpectrumSettings start;
    EXPECT_EQ(PlotView::Time, start.view);
    EXPECT_EQ(SpectrumWindow::Hann, start.window);
    EXPECT_EQ(1, start.averaging);

    for (PlotView view : {PlotView::Time, PlotView::Spectrum, PlotView::TimeAndSpectrum}) {
        const auto after = SpectrumSettingsAfter(ViewCommand(view), start);
        // Choosing the view already shown still gives settings, so empty never stands for
        // "unchanged"; the assertion also guards the dereference below.
        ASSERT_TRUE(after);
        EXPECT_EQ(view, after->view);
    }
    // The cast relies on the windows being numbered from 0 without gaps.
    for (int w = 0; w < kSpectrumWindowCount; ++w) {
        const auto window = static_cast<SpectrumWindow>(w);
        const auto after = SpectrumSettingsAfter(WindowCommand(window), start);
        ASSERT_TRUE(after);
        EXPECT_EQ(window, after->window);
    }
    for (std::int32_t count : kSpectrumAveragingChoices) {
        const auto after = SpectrumSettingsAfter(AveragingCommand(count), start);
        ASSERT_TRUE(after);
        EXPECT_EQ(count, after->averaging);
    }
    // A count outside the offered choices has no menu item and maps to None, which in turn yields
    // no settings.
    EXPECT_EQ(PlotCommand::None, AveragingCommand(8));

    // The ticked items toggle.
    const auto log = SpectrumSettingsAfter(PlotCommand::LogFrequency, start);
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->logFrequency);
    // Applied to the result of the first toggle: the new state comes from the settings passed in,
    // not from any kept elsewhere.
    EXPECT_FALSE(SpectrumSettingsAfter(PlotCommand::LogFrequency, *log)->logFrequency);

    // Every other command leaves them alone.
    for (PlotCommand other : {PlotCommand::None, PlotCommand::Hold, PlotCommand::CopyData, PlotCommand::ScaleAuto,
                              NthCommand(PlotCommand::Window0, kSpectrumWindowCount),
                              NthCommand(PlotCommand::Averaging0, kAveragingChoices)})
        EXPECT_FALSE(SpectrumSettingsAfter(other, start)) << static_cast<unsigned>(other);
}

TEST(SpectrumCommands, BothPicturesSplitTheDataAreaWithRoomForTheTimeAxis) {
    const PlotLayout layout;
    const PixelRect area = kDataArea500x300;
    for (PlotView alone : {PlotView::Time, PlotView::Spectrum}) {
        const ViewAreas areas = ViewAreasOf(alone, area, layout);
        EXPECT_EQ(area.top, areas.time.top);
        EXPECT_EQ(area.bottom, areas.time.bottom);
        EXPECT_EQ(area.bottom, areas.spectrum.bottom);
    }
    for (const PixelRect& grown : {area, PixelRect{44, 8, 990, 676}}) {
        const ViewAreas both = ViewAreasOf(PlotView::TimeAndSpectrum, grown, layout);
        EXPECT_EQ(grown.top, both.time.top);
        EXPECT_EQ(grown.bottom, both.spectrum.bottom);
        // The gap holds the upper picture's bottom margin, with its time axis, and the lower
        // picture's top margin.
        EXPECT_EQ(layout.marginBottom + layout.marginTop, both.spectrum.top - both.time.bottom);
        const std::int32_t upper = both.time.bottom - both.time.top;
        const std::int32_t lower = both.spectrum.bottom - both.spectrum.top;
        // An odd number of rows left after the gap gives the spare one to the lower picture: 101
        // rows split into 50 and 51.
        EXPECT_TRUE(lower == upper || lower == upper + 1) << upper << " " << lower;
        EXPECT_EQ(grown.left, both.spectrum.left);
        EXPECT_EQ(grown.right, both.time.right);
    }
}

}  // namespace
