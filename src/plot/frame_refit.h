// A picture mapped again to another data area, as the processing would have
// mapped it there: the plot control grew or shrank after the frame was made.
#pragma once

#include "acquisition/frame_exchange.h"
#include "scaling/pixel_rect.h"

// Whether frame's axes map to another data area than `area`.
bool MappedElsewhere(const PlotFrame& frame, const PixelRect& area);

// Dialog thread, at paint: frame's axes moved onto `area`, their values
// kept, and its traces computed again from its own scans through them, so
// that every point is the one the processing gives at that area, to the
// bit, and never a stretched picture. A frame without scans, or already
// mapped there, is left as it is.
void RefitFrame(PlotFrame& frame, const PixelRect& area);
