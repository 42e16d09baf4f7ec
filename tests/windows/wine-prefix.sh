#!/usr/bin/env bash
# Makes a fresh wine prefix for one test run: tests/windows/wine-prefix.sh DIR
# ($WINE is the wine loader to use, wine64 by default).
set -euo pipefail
prefix=$1
wine=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
rm -rf "$prefix"
mkdir -p "$prefix"
"$wine" wineboot --init >/dev/null 2>&1
wineserver -w
