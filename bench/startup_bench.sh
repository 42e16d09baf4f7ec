#!/usr/bin/env bash
# Start-up cost of the window, side by side in one run under one Xvfb: the
# time from exec to the window shown (for ventrix: its 16 port probes
# included) and the peak resident memory, for ventrix and for a minimal Qt 6
# dialog program built the same way. Prints medians and the ratios.
#   bench/startup_bench.sh [build-dir [runs]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-7}
ventrix=$(realpath -m "$build/app/ventrix")
minimal=$(realpath -m "$build/bench/minimal_dialog")
for p in "$ventrix" "$minimal"; do [ -x "$p" ] || { echo "missing $p: build first" >&2; exit 1; }; done

tmp=$(mktemp -d)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$tmp/display")
# A port map of the bench's own: all 16 probes run and find nothing.
export XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports"
for n in $(seq 1 16); do ln -s "$tmp/none/COM$n" "$XDG_CONFIG_HOME/ventrix/ports/COM$n"; done

# One start: prints "milliseconds-to-window peak-kB".
measure() {
    local program=$1 title=$2 start now pid peak
    start=$(date +%s%N)
    (cd "$tmp" && exec "$program") >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$program ended early" >&2; exit 1; }
    done
    now=$(date +%s%N)
    sleep 0.3  # let the first paint settle into the peak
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

printf '%-16s %14s %14s\n' program "to window, ms" "peak RSS, kB"
printf '%-16s %14s %14s\n' ventrix "$ventrix_ms" "$ventrix_kb" minimal_dialog "$minimal_ms" "$minimal_kb"
awk -v a="$ventrix_ms" -v b="$minimal_ms" -v c="$ventrix_kb" -v d="$minimal_kb" \
    'BEGIN {printf "ratio ventrix/minimal: time %.2f, peak memory %.2f (medians of %d runs)\n", a / b, c / d, '"$runs"'}'
