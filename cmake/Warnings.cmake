# Warnings for our own targets; third-party code is not built here.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(VENTRIX_WERROR)
    add_compile_options(-Werror)
endif()
# GCC 12 at -O3, as the Windows build is optimized, warns of memcpy overlaps
# that cannot happen when a string is made of a literal and a string (GCC bug
# 105329): a warning about the library, not about our code.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()
if(VENTRIX_SANITIZE)
    add_compile_options(-fsanitize=${VENTRIX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${VENTRIX_SANITIZE})
endif()
