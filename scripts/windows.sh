#!/usr/bin/env bash
# Builds Ventrix for Windows, 64-bit and 32-bit, with Debian's MinGW-w64:
# installs what is missing from Debian's archive (the compilers, wine, NSIS,
# GoogleTest's sources, what unpacks Debian's source packages of SQLite,
# cpp-httplib, nlohmann-json and GeographicLib: scripts/debian-source.sh, and Chromium for
# the book server's test), then configures and builds ./build-win64 (x86_64)
# and ./build-win32 (i686). Safe to run again.
#   scripts/windows.sh [extra cmake args...]
# The wine tests need a Linux build's ventrix-logger: scripts/test.sh passes
# -DVENTRIX_LINUX_LOGGER=build/tools/logger/ventrix-logger.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

packages=(
    cmake ninja-build
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
    googletest wine wine64 nsis zip curl
    dpkg-dev tcl gcc make python3 librsvg2-bin
    xvfb xdotool x11-apps imagemagick
    chromium chromium-driver python3-selenium
)

install_missing windows "${packages[@]}"

for arch in x86_64 i686; do
    build=build-win64
    [ "$arch" = i686 ] && build=build-win32
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW.cmake \
        -DVENTRIX_WINDOWS_ARCH="$arch" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$build" --parallel "$(nproc)"
    echo "windows: $arch programs in $build"
done
