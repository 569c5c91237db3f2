#pragma once

// The drawing library's pair of 32-bit floats; the Windows build hands arrays
// of these to GDI+ as Gdiplus::PointF, which has the same layout.
struct PointF {
    float X;
    float Y;
};
