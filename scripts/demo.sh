#!/usr/bin/env bash
# The window against the simulated logger: sets up and builds (scripts/setup.sh),
# starts ventrix-logger as COM1 in a port map of this run's own (a temporary
# XDG_CONFIG_HOME; yours is not touched) and runs ventrix in the current
# directory. Press Download (or Enter): the sample flight arrives as
# 1435150608.kml here. The logger stops when the window closes.
#
# Without a display it runs the same under Xvfb: presses Download, waits for
# the KML file, saves a screenshot of the window as ventrix-demo.png here, and
# says where both are. There the logger hangs up once the job has read the
# whole log, so the job's remaining transfer reads end at once instead of
# waiting out their 1.1 s each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/logger.sh"
here=$(pwd)
"$root/scripts/setup.sh" build
ventrix=$root/build/app/ventrix
logger=$root/build/tools/logger/ventrix-logger

tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$tmp/config

start_logger() {
    start_simulated_logger "$tmp/logger.out" "$logger" "$@" || exit 1
    pids+=("$LOGGER_PID")
    echo "demo: $(head -1 "$tmp/logger.out")"
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    start_logger --port COM1
    echo "demo: press Download; the file appears in $here once the transfer's 101 reads are done."
    "$ventrix"
    echo "demo: window closed; the logger stops."
    exit 0
fi

echo "demo: no display; running under Xvfb"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$tmp/display")
start_logger --port COM1 --hang-up-after "$(wc -c <"$root/tools/logger/sample-flight.log")"
kml=$here/1435150608.kml
rm -f "$kml"
"$ventrix" &
app=$!
pids+=($app)
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ventrix$' | head -1)
xdotool windowfocus --sync "$wid" key Return
for _ in $(seq 600); do [ -f "$kml" ] && break; sleep 0.1; done
sleep 0.3
xwd -root -silent | convert xwd:- -trim +repage "$here/ventrix-demo.png"
xdotool key Escape
wait "$app" 2>/dev/null || true
if [ -f "$kml" ]; then
    echo "demo: KML file:   $kml"
else
    echo "demo: no KML file arrived within 60 s" >&2
fi
echo "demo: screenshot: $here/ventrix-demo.png"
[ -f "$kml" ]
