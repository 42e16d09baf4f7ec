#!/usr/bin/env bash
# Makes the Debian package: sets up (as scripts/setup.sh), builds a release
# configuration in ./build-package with Debian's hardening flags, and packs
# what its install rules install under /usr with CPack. Prints the package's
# path last.
#   scripts/package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
umask 022  # the files in the package are the installed ones: no group write

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
scripts/setup.sh "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVENTRIX_TESTS=OFF -DVENTRIX_BENCH=OFF -DVENTRIX_FUZZ=OFF -DVENTRIX_SANITIZE= \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"

rm -f "$build"/ventrix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/ventrix_*.deb)
echo "package: $deb"
