// What the plot shows: the time picture, the spectrum, or both, one above
// the other; and how the spectrum is made. Chosen in the plot's menu on the
// dialog thread, which alone reads and writes these.
#pragma once

#include <cstdint>

#include "plot/plot_layout.h"
#include "scaling/pixel_rect.h"
#include "spectrum/spectrum_average.h"
#include "spectrum/spectrum_window.h"

enum class PlotView : std::uint8_t { Time, Spectrum, TimeAndSpectrum };

// The windows offered, in the menu's order, that of SpectrumWindow; the
// averaging offered, that of kSpectrumAveragingChoices (1 is Off).
constexpr int kSpectrumWindowCount = 4;
constexpr int kAveragingChoices = 4;
static_assert(static_cast<int>(SpectrumWindow::BlackmanHarris) == kSpectrumWindowCount - 1, "one item a window");
static_assert(sizeof kSpectrumAveragingChoices / sizeof kSpectrumAveragingChoices[0] == kAveragingChoices,
              "one item an averaging");

// "Hann window", "Flat top window" and so on, as Copy data names it.
const wchar_t* WindowName(SpectrumWindow window);

// Every start of the program shows the time picture alone, linear in
// frequency, with Hann, no averaging and no peak hold.
struct SpectrumSettings {
    PlotView view = PlotView::Time;
    bool logFrequency = false;
    SpectrumWindow window = SpectrumWindow::Hann;
    std::int32_t averaging = 1;
    bool peakHold = false;
};

inline bool ShowsTime(PlotView view) { return view != PlotView::Spectrum; }
inline bool ShowsSpectrum(PlotView view) { return view != PlotView::Time; }

// Where each picture goes inside the data area that the window's size
// gives. Time alone and Spectrum alone take it whole; both split it in two
// halves, the time picture above, with a gap between for the time axis's
// ticks and labels below it. The split follows the data area, so it
// follows the window's size.
struct ViewAreas {
    PixelRect time;
    PixelRect spectrum;
};
ViewAreas ViewAreasOf(PlotView view, const PixelRect& dataArea, const PlotLayout& layout);
