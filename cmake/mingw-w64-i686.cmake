# Cross-build for 32-bit Windows with MinGW-w64's POSIX-threads compilers,
# for device libraries built for x86. There __stdcall is real: the device
# library's operations are called with it and exported undecorated.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_DLLTOOL i686-w64-mingw32-dlltool)
# SSE2, which every x86 processor that runs a current Windows has: the
# core's vector lanes need it, and with the floating-point arithmetic in SSE
# registers instead of the x87's wider ones, every result is the x64 build's.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# ctest runs the Windows-built tests under Wine's 32-bit support.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
