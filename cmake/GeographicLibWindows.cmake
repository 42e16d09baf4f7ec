# GeographicLib for the Windows build, under the name the Linux build gives
# Debian's package: GeographicLib::GeographicLib. Debian has no GeographicLib
# for MinGW-w64: scripts/debian-source.sh unpacks Debian's own source package
# into a folder of this build, once (ventrix_debian_source, from
# HttpWindows.cmake), and the geodesic part of the library is compiled here,
# with the Config.h that GeographicLib's own CMake would make for a static
# library in double precision. Built without the project's warning flags,
# which are set after this file.
set(VENTRIX_GEOGRAPHICLIB_SOURCE ${CMAKE_BINARY_DIR}/_deps/geographiclib-src CACHE PATH
    "Folder of Debian's geographiclib source for the Windows build")
ventrix_debian_source(geographiclib ${VENTRIX_GEOGRAPHICLIB_SOURCE})

set(geographiclib ${VENTRIX_GEOGRAPHICLIB_SOURCE}/source)
# Config.h.in is filled from PROJECT_VERSION and its parts: the library's
# for that step, Ventrix's put back after it (this file is included into the
# top-level scope, where the installer and the resources read them).
foreach(part "" _MAJOR _MINOR _PATCH _TWEAK)
    set(ventrix_saved_version${part} "${PROJECT_VERSION${part}}")
endforeach()
file(STRINGS ${geographiclib}/VERSION PROJECT_VERSION LIMIT_COUNT 1)
string(REPLACE "." ";" geographiclib_version ${PROJECT_VERSION})
list(GET geographiclib_version 0 PROJECT_VERSION_MAJOR)
list(GET geographiclib_version 1 PROJECT_VERSION_MINOR)
list(GET geographiclib_version 2 PROJECT_VERSION_PATCH)
set(GEOGRAPHICLIB_DATA "")
include(CheckTypeSize)
check_type_size("long double" LONG_DOUBLE_SIZE LANGUAGE CXX)
check_type_size("double" DOUBLE_SIZE LANGUAGE CXX)
if(LONG_DOUBLE_SIZE GREATER DOUBLE_SIZE)
    set(GEOGRAPHICLIB_HAVE_LONG_DOUBLE 1)
else()
    set(GEOGRAPHICLIB_HAVE_LONG_DOUBLE 0)
endif()
set(GEOGRAPHICLIB_WORDS_BIGENDIAN 0)
set(GEOGRAPHICLIB_PRECISION 2)
set(GEOGRAPHICLIB_LIB_TYPE_VAL 0)
set(geographiclib_config ${CMAKE_BINARY_DIR}/_deps/geographiclib-config)
configure_file(${geographiclib}/include/GeographicLib/Config.h.in
    ${geographiclib_config}/GeographicLib/Config.h @ONLY)
foreach(part "" _MAJOR _MINOR _PATCH _TWEAK)
    set(PROJECT_VERSION${part} "${ventrix_saved_version${part}}")
endforeach()

add_library(ventrix_geographiclib STATIC
    ${geographiclib}/src/Geodesic.cpp
    ${geographiclib}/src/GeodesicLine.cpp
    ${geographiclib}/src/Math.cpp)
target_include_directories(ventrix_geographiclib SYSTEM PUBLIC
    ${geographiclib_config} ${geographiclib}/include)
add_library(GeographicLib::GeographicLib ALIAS ventrix_geographiclib)
