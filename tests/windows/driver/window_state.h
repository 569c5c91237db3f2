// What a window of the program is doing right now, as seen from outside.
#pragma once

#include <windows.h>

namespace driver {

// The window or one of its controls has a part waiting to be painted.
bool HasSomethingToPaint(HWND window);
// The window is the active one of its thread, so its focus shows.
bool IsActive(HWND window);

}  // namespace driver
