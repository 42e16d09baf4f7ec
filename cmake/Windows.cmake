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
include(${CMAKE_CURRENT_LIST_DIR}/HttpWindows.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/GeographicLibWindows.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/../tests/windows/WineTest.cmake)

# ventrix_windows_resources(TARGET DESCRIPTION INTERNAL_NAME FILE_NAME): icon 128,
# the version information and the application manifest, compiled with windres
# into the program.
enable_language(RC)

# Icon 128 of the programs: its own 32 and 16 pixel images, and 48 and 256
# pixels rendered from the SVG of the desktop's icons, for Explorer, the
# taskbar and the Start menu.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VENTRIX_WINDOWS_ICON ${CMAKE_BINARY_DIR}/icon/Ventrix.ico)
set(iconSvg ${PROJECT_SOURCE_DIR}/app/res/ventrix.svg)
add_custom_command(OUTPUT ${VENTRIX_WINDOWS_ICON}
    COMMAND ${RSVG_CONVERT} --width 48 --height 48 --format png --output icon/48.png ${iconSvg}
    COMMAND ${RSVG_CONVERT} --width 256 --height 256 --format png --output icon/256.png ${iconSvg}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/windows-icon.py
        ${PROJECT_SOURCE_DIR}/app/res/Ventrix.ico icon/48.png icon/256.png ${VENTRIX_WINDOWS_ICON}
    DEPENDS ${iconSvg} ${PROJECT_SOURCE_DIR}/app/res/Ventrix.ico
        ${PROJECT_SOURCE_DIR}/scripts/windows-icon.py
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Rendering the Windows icon")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/icon)
add_custom_target(ventrix_windows_icon DEPENDS ${VENTRIX_WINDOWS_ICON})

function(ventrix_windows_resources target description internal filename)
    set(VENTRIX_RC_ICON ${VENTRIX_WINDOWS_ICON})
    set(VENTRIX_RC_DESCRIPTION ${description})
    set(VENTRIX_RC_INTERNAL ${internal})
    set(VENTRIX_RC_FILENAME ${filename})
    set(VENTRIX_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Program.manifest.in ${VENTRIX_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES
        OBJECT_DEPENDS "${VENTRIX_WINDOWS_ICON};${VENTRIX_RC_MANIFEST}")
    add_dependencies(${target} ventrix_windows_icon)
endfunction()
