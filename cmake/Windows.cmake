# What the Windows build needs before the project's own targets: GoogleTest
# built from Debian's sources (there is no Windows package of it), without the
# project's warning flags, which are set after this file.
set(VENTRIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows build")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VENTRIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest 1.12 names its targets GTest::gtest and GTest::gtest_main itself.

# Google Benchmark has no Windows build here; the Windows benchmark is a
# script (bench/windows_bench.sh) with a minimal dialog program of its own.
set(VENTRIX_BENCH OFF CACHE BOOL "" FORCE)

include(${CMAKE_CURRENT_LIST_DIR}/SQLiteWindows.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/../tests/windows/WineTest.cmake)

# ventrix_windows_resources(TARGET DESCRIPTION INTERNAL_NAME FILE_NAME): icon 128
# and the version information, compiled with windres into the program.
enable_language(RC)
function(ventrix_windows_resources target description internal filename)
    set(VENTRIX_RC_ICON ${PROJECT_SOURCE_DIR}/app/res/Ventrix.ico)
    set(VENTRIX_RC_DESCRIPTION ${description})
    set(VENTRIX_RC_INTERNAL ${internal})
    set(VENTRIX_RC_FILENAME ${filename})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
