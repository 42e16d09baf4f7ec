#!/usr/bin/env bash
# The whole test suite: sets up (as scripts/setup.sh), checks that every C++
# source is formatted as .clang-format says, then builds and runs
#   1. a short libFuzzer run of the decoder and writer (clang);
#   2. the toolkit-free tests under ThreadSanitizer;
#   3. every test under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. every test in the normal build, warnings as errors;
#   5. the Debian package, made by scripts/package.sh and checked by
#      tests/package/package-test.sh (installed and purged only as root under
#      CI=true);
#   6. the Windows programs (scripts/windows.sh), tested under wine.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Formatting first: it takes a second and needs no build.
scripts/setup.sh --packages-only
scripts/check-format.sh

# 1. Fuzzing, where clang is present.
if command -v clang++ >/dev/null; then
    scripts/setup.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVENTRIX_FUZZ=ON \
        -DVENTRIX_WITH_UI=OFF -DVENTRIX_BENCH=OFF -DVENTRIX_WERROR=ON
    fuzz/run.sh build-fuzz 30
else
    scripts/setup.sh build -DVENTRIX_WERROR=ON
fi

# 2. ThreadSanitizer on the job and the serial layer (Qt is not instrumented).
scripts/setup.sh build-tsan -DVENTRIX_SANITIZE=thread -DVENTRIX_WITH_UI=OFF \
    -DVENTRIX_BENCH=OFF -DVENTRIX_WERROR=ON
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -LE no-tsan

# 3. AddressSanitizer and UndefinedBehaviorSanitizer on everything.
scripts/setup.sh build-asan -DVENTRIX_SANITIZE=address,undefined -DVENTRIX_BENCH=OFF \
    -DVENTRIX_WERROR=ON
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"

# 4. The normal build.
scripts/setup.sh build -DVENTRIX_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

# 5. The Debian package: a release build of its own, packed, then checked as a
#    user receives it.
scripts/package.sh
tests/package/package-test.sh build-package/ventrix_*.deb

# 6. Windows, a block of its own: both architectures cross-built with MinGW-w64,
#    the programs run under wine against this build's ventrix-logger. The
#    32-bit programs are tested only where the kernel runs 32-bit programs.
scripts/windows.sh -DVENTRIX_WERROR=ON -DVENTRIX_LINUX_LOGGER="$PWD/build/tools/logger/ventrix-logger"
ctest --test-dir build-win64 --output-on-failure -L windows
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    ctest --test-dir build-win32 --output-on-failure -L windows
else
    echo "test: this kernel runs no 32-bit programs; the 32-bit Windows build is built, not run"
fi
