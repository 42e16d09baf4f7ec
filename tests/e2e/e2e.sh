#!/usr/bin/env bash
# The end-to-end run under Xvfb: the real ventrix against ventrix-logger on a
# pseudo-terminal entered as COM1 in a port map of this run's own.
#   1. Download pressed with a real key press: the KML file matches the
#      expected one byte for byte; a screenshot is kept as an artifact. Enter
#      once the job has ended downloads again, in the same window, as the
#      focus stayed on Download while it was disabled.
#   2. Esc ends the program.
#   3. Esc while a job is still running ends the program at once, no file left.
# Usage: e2e.sh VENTRIX LOGGER EXPECTED_KML ARTIFACT_DIR
set -euo pipefail
source "$(dirname "$0")/../support/window-session.sh"
ventrix=$1 logger=$2 expected=$3 artifacts=$4
mkdir -p "$artifacts"
session_begin e2e
# Every other COMn names nothing, whatever ports this machine has.
map_missing_ports 1
start_xvfb

ended_within() {  # seconds: true when the program ended within them
    for _ in $(seq $(($1 * 20))); do kill -0 "$app" 2>/dev/null || return 0; sleep 0.05; done
    return 1
}

# 1. The sample flight: the logger hangs up once the job has read it all, so
#    the remaining transfer reads end at once instead of after 1.1 s each.
sample_size=$(wc -c <"$(dirname "$0")/../../tools/logger/sample-flight.log")
start_logger --full-speed --hang-up-after "$sample_size"
# A decimal-comma locale: the file's numbers must not follow it.
if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then export LC_ALL=de_DE.UTF-8; fi
start_ventrix
kml=$run/work/$(basename "$expected")
download_by_enter() {  # $1: which download, for the messages
    xdotool key Return
    for _ in $(seq 300); do [ -f "$kml" ] && break; sleep 0.1; done
    [ -f "$kml" ] || fail "no KML file from the $1 download after 30 s"
    sleep 1  # the bar's last step and the button, for the screenshot and the next Enter
    cmp "$kml" "$expected" || fail "the KML file of the $1 download differs from $expected"
}
download_by_enter first
xwd -root -silent | convert xwd:- "$artifacts/e2e-window.png"
echo "e2e: KML file matches; screenshot $artifacts/e2e-window.png"
mv "$kml" "$run/first.kml"
start_logger --full-speed --hang-up-after "$sample_size"
download_by_enter second
kill -0 "$app" 2>/dev/null || fail "the program ended instead of downloading again"
echo "e2e: Enter after the first download downloaded again; the second file matches"

# 2. Esc ends the run and the program.
xdotool key Escape
ended_within 5 || fail "Esc did not end the program"

# 3. A silent logger keeps the job in its handshake; Esc must not wait for it.
rm -f "$kml"
start_logger --full-speed --silent
start_ventrix
xdotool key Return
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the program ended on its own"
xdotool key Escape
ended_within 2 || fail "the program did not end at once with a job running"
[ -z "$(ls -A "$run/work")" ] || fail "files left behind: $(ls -A "$run/work")"
echo "e2e: closing with a job running ended the program at once"
