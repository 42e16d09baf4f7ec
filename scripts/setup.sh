#!/usr/bin/env bash
# Installs what Ventrix needs from Debian's archive (only what is missing),
# then configures and builds it in ./build. Safe to run again.
#   scripts/setup.sh [build-dir [extra cmake args...]]
#   scripts/setup.sh --packages-only     (install, no build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev fonts-dejavu-core
    xvfb xdotool x11-apps imagemagick
    clang libclang-rt-14-dev clang-format
    locales
    desktop-file-utils appstream
    openbox wmctrl x11-utils
    at-spi2-core python3-pyatspi dbus dbus-x11
    librsvg2-bin help2man groff man-db bash-completion
    dpkg-dev lintian
    libsqlite3-dev libgeographiclib-dev
    python3 gdal-bin gpsbabel chromium
    libcpp-httplib-dev nlohmann-json3-dev chromium-driver python3-selenium
)

install_missing setup "${packages[@]}"

# The locale tests run under a decimal-comma locale; generate it once.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "setup: generating the de_DE.UTF-8 locale"
    as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

if [ "${1:-}" = "--packages-only" ]; then
    exit 0
fi

build=${1:-build}
shift || true
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
