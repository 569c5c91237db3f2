// Opaque platform handles for the records that must hold them.
//
// The numeric core builds without any Windows header. Windows declares its
// handles as pointers to the structs below (STRICT), and GDI+ its graphics
// object as the class below, in its namespace Gdiplus, so these forward
// declarations name the very same types: the Windows sources pass HWND,
// HBITMAP, GpGraphics* and so on straight in.
#pragma once

#include <cstdint>

struct HWND__;
struct HINSTANCE__;
struct HBITMAP__;
struct HFONT__;
struct HDC__;
namespace Gdiplus {
class GpGraphics;
}  // namespace Gdiplus
using GpGraphics = Gdiplus::GpGraphics;

using WindowHandle = HWND__*;
using ModuleHandle = HINSTANCE__*;
using BitmapHandle = HBITMAP__*;
using FontHandle = HFONT__*;
using DeviceContext = HDC__*;
// GDI+'s start-up token, a ULONG_PTR: unsigned long on 32-bit Windows, an
// unsigned 64-bit integer on 64-bit Windows; uintptr_t is neither on x86.
#if defined(_WIN64)
using DrawingToken = unsigned long long;
#elif defined(_WIN32)
using DrawingToken = unsigned long;
#else
using DrawingToken = std::uintptr_t;
#endif
