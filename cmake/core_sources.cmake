# The numeric core's sources under SRC_DIR: every source of the rooms below
# ui except the Windows parts, whose names end in _win.cpp. On x86-64 the
# AVX2 forms of the vector passes (NAME_avx2.cpp) are compiled for AVX2
# alone, and NAME.cpp, which chooses them at run time on processors that
# have it (lanes/cpu_features.h), with OSVARO_AVX2_LANES; elsewhere they are
# left out. Source properties hold for the directory that calls this.
function(osvaro_core_sources src_dir out_var)
  set(rooms scaling lanes zoom device columns traces measure trigger spectrum acquisition cursors readout plot)
  list(TRANSFORM rooms APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
  list(TRANSFORM patterns PREPEND "${src_dir}/")
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  set(avx2 ${sources})
  list(FILTER avx2 INCLUDE REGEX "_avx2\\.cpp$")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(avx2_options -mavx2)
    if(WIN32)
      # MinGW's GCC does not keep the stack 32-byte aligned for the AVX
      # registers it spills; the assembler then encodes aligned vector moves
      # as unaligned ones, which cost the same.
      list(APPEND avx2_options -Wa,-muse-unaligned-vector-move)
    endif()
    set_source_files_properties(${avx2} PROPERTIES COMPILE_OPTIONS "${avx2_options}")
    foreach(form ${avx2})
      string(REGEX REPLACE "_avx2\\.cpp$" ".cpp" chooser ${form})
      set_source_files_properties(${chooser} PROPERTIES COMPILE_DEFINITIONS OSVARO_AVX2_LANES)
    endforeach()
  else()
    list(REMOVE_ITEM sources ${avx2})
  endif()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
