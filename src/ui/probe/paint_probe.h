// The test variant of the program, osvaro_probe.exe, built with
// OSVARO_TEST_HOOKS: it watches the plot's painting for the tests of
// sustained acquisition. The shipped program has none of this.
#pragma once

#include "platform_handles.h"

// The plot control's window property that holds the number of paints so far,
// for a test process to read with GetPropW.
constexpr wchar_t kPaintCountProperty[] = L"OsvaroPaintCount";

// The plot control's window property that holds the number of pictures
// whose spectrum the paints have transformed so far.
constexpr wchar_t kSpectraCountProperty[] = L"OsvaroSpectraTransformed";

// An environment variable of the probe only: a number of milliseconds that
// each paint is made to take longer, as on a slow machine.
constexpr wchar_t kExtraPaintMsVariable[] = L"OSVARO_PROBE_PAINT_MS";

// Called by the main dialog right after each paint of the plot control,
// with the pictures transformed so far.
void AfterPlotPaint(WindowHandle plot, long long spectraTransformed);
