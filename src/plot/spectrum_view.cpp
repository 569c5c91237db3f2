#include "plot/spectrum_view.h"

const wchar_t* WindowName(SpectrumWindow window) {
    switch (window) {
        case SpectrumWindow::FlatTop: return L"Flat top window";
        case SpectrumWindow::Rectangular: return L"Rectangular window";
        case SpectrumWindow::BlackmanHarris: return L"Blackman-Harris window";
        case SpectrumWindow::Hann: break;
    }
    return L"Hann window";
}

ViewAreas ViewAreasOf(PlotView view, const PixelRect& dataArea, const PlotLayout& layout) {
    if (view != PlotView::TimeAndSpectrum) return ViewAreas{dataArea, dataArea};
    // The gap holds the upper picture's bottom margin and the lower one's
    // top margin, as a picture alone has them around it.
    const std::int32_t gap = layout.marginBottom + layout.marginTop;
    const std::int32_t height = dataArea.bottom - dataArea.top;
    // Truncated: the lower picture takes the odd row.
    const std::int32_t upper = (height - gap) / 2;
    const PixelRect time = {dataArea.left, dataArea.top, dataArea.right, dataArea.top + upper};
    const PixelRect spectrum = {dataArea.left, time.bottom + gap, dataArea.right, dataArea.bottom};
    return ViewAreas{time, spectrum};
}
