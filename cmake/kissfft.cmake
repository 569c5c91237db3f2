# KissFFT, the spectrum's transform: its complex and real-input transforms in
# float, four signals at once (one in each lane of an SSE register),
# compiled from Debian's source package (scripts/fetch-debian-source kissfft
# fetches it into build/deps/kissfft) into a static library that every tree
# links into the core, the shipped program's among them. Its
# licence (BSD-3-Clause) lets the statically linked program ship as it is.
# Defines the target osvaro_kissfft; a tree without the source fails here.
if(TARGET osvaro_kissfft)
  return()
endif()

get_filename_component(osvaro_top ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(OSVARO_KISSFFT_SOURCE ${osvaro_top}/build/deps/kissfft CACHE PATH
    "KissFFT source tree compiled into the program")
if(NOT EXISTS ${OSVARO_KISSFFT_SOURCE}/kiss_fftr.c)
  message(FATAL_ERROR "No KissFFT source in ${OSVARO_KISSFFT_SOURCE}: the spectrum's transform "
                      "needs it. Run scripts/fetch-debian-source kissfft (scripts/setup does), "
                      "or set OSVARO_KISSFFT_SOURCE to a KissFFT source tree.")
endif()

enable_language(C)
add_library(osvaro_kissfft STATIC ${OSVARO_KISSFFT_SOURCE}/kiss_fft.c ${OSVARO_KISSFFT_SOURCE}/kiss_fftr.c)
target_include_directories(osvaro_kissfft SYSTEM PUBLIC ${OSVARO_KISSFFT_SOURCE})
# Its code is not ours to keep free of warnings.
target_compile_options(osvaro_kissfft PRIVATE -w)
# Its scalar becomes SSE's four floats, for every file that includes it:
# a picture's four channels go through one transform together.
target_compile_definitions(osvaro_kissfft PUBLIC USE_SIMD=1)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  # 32-bit Windows promises a caller's stack only 4-byte alignment; the
  # butterflies keep SSE values on theirs.
  target_compile_options(osvaro_kissfft PRIVATE -mstackrealign)
endif()
