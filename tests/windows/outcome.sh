#!/usr/bin/env bash
# What ventrix.exe shows of a download's end, under wine in Xvfb, against
# ventrix-logger as COM1: a file that cannot be written (a folder stands at
# its name) leaves the progress bar red (counted on a screenshot) and gives it
# a tooltip, which shows when the mouse rests on the bar; the next good
# download draws the bar as usual again. Screenshots are kept as artifacts.
# Wine's themed progress bar does not draw the error state: the run uses the
# classic look, whose bar colour shows it, and restores the theme after.
# Usage: outcome.sh VENTRIX_EXE LOGGER ARTIFACT_DIR
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
ventrix=$1 logger=$2 artifacts=$3
mkdir -p "$artifacts"
run=$(mktemp -d)
pids=()
theme='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
themed=$("$WINE" reg query "$theme" /v ThemeActive 2>/dev/null | sed -n 's/.*REG_SZ *\([0-9]\).*/\1/p')
set_theme() {
    "$WINE" reg add "$theme" /v ThemeActive /d "$1" /f >/dev/null 2>&1
    wineserver -w
}
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    [ -n "$themed" ] && set_theme "$themed"
    rm -rf "$run"
}
trap cleanup EXIT
fail() {
    echo "windows outcome: FAIL: $*" >&2
    sed "s/^/logger: /" "$run/logger.out" >&2 || true
    exit 1
}
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports" "$run/work"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$run/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.05; done
[ -s "$run/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$run/display")

# The log padded to the buffer's 10000 bytes: every transfer read gets its
# 100 bytes at once, and the job closes the port within seconds.
forget_com_ports
start_logger_as COM1 "$run/logger.out" "$logger" --full-speed --pad || fail "logger on COM1"
pids+=("$LOGGER_PID")

# Red pixels (the common control's error red, and the red of wine's own
# drawing, within a wide margin) in a screenshot of the window.
red_pixels() {  # $1: the screenshot's name
    xwd -id "$wid" -silent | convert xwd:- "$artifacts/$1"
    convert "$artifacts/$1" -fx '(r > 0.6 && g < 0.35 && b < 0.35) ? 1 : 0' \
        -format '%[fx:int(mean*w*h)]' info:
}

# Waits until the job has closed the port (the logger says so).
job_ended() {
    for _ in $(seq 300); do
        [ "$(grep -c "port closed" "$run/logger.out" 2>/dev/null || true)" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "the download did not end within 30 s"
}

set_theme 0
mkdir "$run/work/1435150608.kml"
(cd "$run/work" && exec "$WINE" "$ventrix") >"$run/ventrix.out" 2>&1 &
pids+=($!)
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ventrix$' | head -1) ||
    fail "the window did not appear"
xdotool windowfocus --sync "$wid"
sleep 1
xdotool key Return
job_ended 2
sleep 2  # the decoding, the failed write and the bar's repaint
red=$(red_pixels windows-outcome-red.png)
[ "$red" -gt 1000 ] || fail "the bar is not red after a failed write ($red red pixels)"
echo "windows outcome: a failed write leaves the bar red ($red red pixels)"

# The tooltip: a window of its own shows where the mouse rests on the bar.
eval "$(xdotool getwindowgeometry --shell "$wid")"
before=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
xdotool mousemove $((X + WIDTH / 2)) $((Y + 12))
sleep 0.3
xdotool mousemove $((X + WIDTH / 2 + 3)) $((Y + 14))
sleep 2
xwd -root -silent | convert xwd:- "$artifacts/windows-outcome-tooltip.png"
after=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
[ "$after" -gt "$before" ] || fail "no tooltip showed over the bar"
echo "windows outcome: the bar shows its tooltip; screenshot windows-outcome-tooltip.png"

# The same logger serves the next download: COM1 cannot be mapped anew while
# a wine program runs.
# Download is clicked: where the focus went after the job is not this test's
# matter. The button stands at 72 % of the window's width, 72 % of its height.
rmdir "$run/work/1435150608.kml"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $((WIDTH * 72 / 100)) $((HEIGHT * 72 / 100)) click 1
job_ended 3
[ -f "$run/work/1435150608.kml" ] || fail "no KML file from the good download"
sleep 2
red=$(red_pixels windows-outcome-cleared.png)
[ "$red" -lt 50 ] || fail "the bar is still red after a good download ($red red pixels)"
echo "windows outcome: the next good download clears the red"
