// Opaque platform handles for the records that must hold them.
//
// The numeric core builds without any Windows header. Windows declares its
// handles as pointers to the structs below (STRICT), and GDI+ its objects as
// the classes below, in its namespace Gdiplus, so these forward declarations
// name the very same types: the Windows sources pass HWND, HBITMAP, GpPen*
// and so on straight in.
#pragma once

#include <cstdint>

struct HWND__;
struct HINSTANCE__;
struct HBITMAP__;
struct HFONT__;
struct HDC__;
namespace Gdiplus {
class GpPen;
class GpSolidFill;
class GpGraphics;
}  // namespace Gdiplus
using GpPen = Gdiplus::GpPen;
using GpSolidFill = Gdiplus::GpSolidFill;
using GpGraphics = Gdiplus::GpGraphics;

using WindowHandle = HWND__*;
using ModuleHandle = HINSTANCE__*;
using BitmapHandle = HBITMAP__*;
using FontHandle = HFONT__*;
using DeviceContext = HDC__*;
using DrawingToken = std::uintptr_t;  // GDI+'s ULONG_PTR start-up token
