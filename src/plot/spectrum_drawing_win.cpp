/*
 * Paints the spectrum held by a pass: the axes through GDI from computed tick records, the lines
 * through GDI+ from points computed channel by channel. Both functions draw nothing while the pass
 * holds no spectrum, so UpdateSpectrum has to come first.
 */
#include "plot/spectrum_drawing_win.h"

#include "plot/axis_layout.h"
#include "plot/spectrum_axis_layout.h"

namespace gdip = Gdiplus::DllExports;

void DrawSpectrumAxes(HDC dc, const SpectrumPass& pass, const PixelRect& area, const PlotLayout& layout,
                      std::int32_t clientWidth) {
    if (!HasSpectrum(pass)) return;
    const LevelAxisTicks levels = LevelAxisTicksOf(pass.scale, area, layout);
    SetTextAlign(dc, TA_BASELINE | TA_RIGHT);
    for (int i = 0; i < levels.count; ++i) {
        DrawValueTick(dc, levels.longFrom, levels.longTo, levels.rows[i], levels.labelRight, levels.labelBaselines[i],
                      levels.labels[i]);
    }
    DrawTimeAxisTicks(dc, FrequencyAxisTicksOf(pass.scale, area, layout), clientWidth);
}

void DrawSpectrumLines(Gdiplus::GpGraphics* graphics, SpectrumPass& pass, const ChannelDrawingObjects* drawing,
                       const PixelRect& area) {
    if (!HasSpectrum(pass)) return;
    for (int i = 0; i < pass.channelCount; ++i) {
        // i counts entries of the pass's channel list, while the pens go by physical channel.
        Gdiplus::GpPen* pen = drawing[pass.channels[i]].pen;
        // Overwrites pass.linePoints, so each line must be drawn before the next channel's points
        // are made. A single point makes no line.
        const std::int32_t count = SpectrumLinePoints(pass, i, area);
        if (!pen || count < 2) continue;
        // linePoints holds x, y float pairs, laid out as GDI+'s PointF (traces/point_f.h).
        gdip::GdipDrawLines(graphics, pen, reinterpret_cast<const Gdiplus::PointF*>(pass.linePoints.data()), count);
    }
}
