# Cross-compiles Ventrix for Windows with Debian's MinGW-w64 -posix compilers
# (their C++ runtime has std::thread). Statically linked, so the programs need
# nothing installed beside them. Pick the architecture on the command line:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW.cmake -DVENTRIX_WINDOWS_ARCH=i686 ...
# (x86_64 when not given). Test programs run under wine.
set(VENTRIX_WINDOWS_ARCH x86_64 CACHE STRING "Windows architecture: x86_64 or i686")
set_property(CACHE VENTRIX_WINDOWS_ARCH PROPERTY STRINGS x86_64 i686)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VENTRIX_WINDOWS_ARCH})
set(triplet ${VENTRIX_WINDOWS_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VENTRIX_WINDOWS_ARCH)
