#!/usr/bin/env bash
# The Windows programs under wine, in one run under one Xvfb and one wine
# prefix of the bench's own:
#   - time from start to the window shown and peak resident memory of
#     ventrix.exe (its 16 port probes included) beside a minimal Win32 dialog
#     program built the same way (medians);
#   - one download with ventrix-cli.exe from ventrix-logger at the real line
#     speed, wall and CPU time (user + sys, of the program under wine) against
#     the protocol's bound of 0.17 s + 101 x 1.1 s = 111.27 s.
#   bench/windows_bench.sh [windows-build-dir [linux-build-dir [runs]]]
#   (defaults build-win64, build, 5; takes about three minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/windows/wine-lib.sh
win=$(realpath "${1:-build-win64}")
linux=$(realpath "${2:-build}")
runs=${3:-5}
ventrix=$win/app/ventrix.exe
minimal=$win/minimal_dialog_win32.exe
cli=$win/tools/cli/ventrix-cli.exe
logger=$linux/tools/logger/ventrix-logger
for p in "$ventrix" "$minimal" "$cli" "$logger"; do
    [ -x "$p" ] || { echo "windows_bench: missing $p: build first" >&2; exit 2; }
done
export WINE=${WINE:-/usr/lib/wine/wine64}

tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    WINEPREFIX=$tmp/prefix wineserver -k 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
echo "windows_bench: a wine prefix of its own (about 30 s)"
tests/windows/wine-prefix.sh "$tmp/prefix"
export WINEPREFIX=$tmp/prefix XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports" "$tmp/work"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$tmp/display")
# The wine server and its services stay up between runs, as on a desktop.
"$WINE" cmd /c exit 2>/dev/null || true

# One start: prints "milliseconds-to-window peak-kB".
measure() {
    local program=$1 title=$2 start now pid peak
    start=$(date +%s%N)
    (cd "$tmp/work" && exec "$WINE" "$program") >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$program ended early" >&2; exit 1; }
    done
    now=$(date +%s%N)
    sleep 0.3
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((now - start) / 1000000)) $peak"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for name in ventrix minimal; do
    program=$ventrix title=Ventrix
    [ "$name" = minimal ] && program=$minimal title=Minimal
    : >"$tmp/$name"
    for _ in $(seq "$runs"); do measure "$program" "$title" >>"$tmp/$name"; done
    eval "${name}_ms=$(cut -d' ' -f1 "$tmp/$name" | median)"
    eval "${name}_kb=$(cut -d' ' -f2 "$tmp/$name" | median)"
done

printf '%-22s %14s %14s\n' program "to window, ms" "peak RSS, kB"
printf '%-22s %14s %14s\n' ventrix.exe "$ventrix_ms" "$ventrix_kb" \
    minimal_dialog_win32 "$minimal_ms" "$minimal_kb"
awk -v a="$ventrix_ms" -v b="$minimal_ms" -v c="$ventrix_kb" -v d="$minimal_kb" \
    'BEGIN {printf "ratio ventrix/minimal: time %.2f, peak memory %.2f (medians of %d runs)\n", a / b, c / d, '"$runs"'}'

echo "windows_bench: one download at 115200 bit/s (about 90 s)"
start_logger_as COM1 "$tmp/logger.out" "$logger" || exit 1
pids+=("$LOGGER_PID")
/usr/bin/time -f "%e %U %S" -o "$tmp/time" \
    "$WINE" "$cli" download COM1 --output-dir "$(cd "$tmp/work" && pwd)" >"$tmp/cli.out" 2>&1 ||
    { cat "$tmp/cli.out"; exit 1; }
read -r wall user sys <"$tmp/time"
tail -1 "$tmp/cli.out" | tr -d '\r'
awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {
    printf "download: wall %.2f s of the protocol bound 111.27 s (%.0f%%), CPU %.2f s (user %.2f, sys %.2f)\n",
        w, 100 * w / 111.27, u + s, u, s }'
