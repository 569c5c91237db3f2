# GoogleTest for the project's test executables, on both builds: the
# installed package natively, and compiled from its sources for Windows,
# where no MinGW build of it is installed. Include this file from each test
# directory, then link osvaro_test_main (GoogleTest with the tests' main) and
# use gtest_discover_tests(... DISCOVERY_MODE PRE_TEST).
include(GoogleTest)

if(WIN32)
  set(OSVARO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest source tree compiled for the Windows tests")
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${OSVARO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(lib gtest gtest_main gmock gmock_main)
      if(TARGET ${lib} AND NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
      endif()
    endforeach()
    # On Windows the tests' main is the project's own: it lets GoogleTest's
    # threads end before the process does (see the file).
    add_library(osvaro_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/test_main_win.cpp)
    target_link_libraries(osvaro_test_main PUBLIC GTest::gtest)
  endif()
else()
  find_package(GTest REQUIRED)
  if(NOT TARGET osvaro_test_main)
    add_library(osvaro_test_main INTERFACE)
    target_link_libraries(osvaro_test_main INTERFACE GTest::gtest_main)
  endif()
endif()
