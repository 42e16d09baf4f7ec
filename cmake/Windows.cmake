# What the Windows build needs before the project's own targets: GoogleTest
# built from Debian's sources (there is no Windows package of it), without the
# project's warning flags, which are set after this file.
set(VENTRIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows build")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VENTRIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest 1.12 names its targets GTest::gtest and GTest::gtest_main itself.

# Google Benchmark has no Windows build here; the Windows benchmark is a script.
set(VENTRIX_BENCH OFF CACHE BOOL "" FORCE)

# The window's Win32 backend is not built yet.
set(VENTRIX_WITH_UI OFF CACHE BOOL "" FORCE)

include(${CMAKE_CURRENT_LIST_DIR}/../tests/windows/WineTest.cmake)
