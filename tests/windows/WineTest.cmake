# Windows programs as tests under wine. Every test run gets a wine prefix of
# its own inside the build folder (made by the wine_prefix fixture), with wine's
# debug output off. Tests that map COM ports in the prefix's registry hold the
# lock "wine_ports", so only one at a time rewrites the map.
# The loader of the architecture itself: Debian's "wine" script tries the
# 32-bit loader first, which a kernel without 32-bit support cannot start.
if(VENTRIX_WINDOWS_ARCH STREQUAL "i686")
    set(loader wine)
else()
    set(loader wine64)
endif()
find_program(VENTRIX_WINE NAMES ${loader} PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VENTRIX_WINE NAMES ${loader} wine)
set(VENTRIX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(VENTRIX_WINE_ENV "WINE=${VENTRIX_WINE};WINEPREFIX=${VENTRIX_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")

# add_wine_test(NAME PROGRAM [ARGS...]): runs PROGRAM under wine.
function(add_wine_test name program)
    add_test(NAME ${name} COMMAND ${VENTRIX_WINE} ${program} ${ARGN})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix
        ENVIRONMENT "${VENTRIX_WINE_ENV}" LABELS windows TIMEOUT 120)
endfunction()
