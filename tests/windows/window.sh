#!/usr/bin/env bash
# ventrix.exe under wine in Xvfb, against ventrix-logger on a pseudo-terminal
# mapped as COM1, with COM2 mapped to a port another program holds:
#   1. the window shows; its port list, dropped down, shows every entry: the
#      empty one, COM1 twice, and COM2 - wine lets a second program open a
#      serial port that one holds, where Windows would refuse it and leave
#      COM2 out of the list;
#   2. the window opens centred on the screen;
#   3. Enter presses Download: the KML file is byte for byte the Linux build's;
#      Enter again, in the same window, downloads again (the focus came back);
#   3. the About box opens from the system menu (Alt+Space, then its entry);
# screenshots of the window and the About box are kept as artifacts.
# Usage: window.sh VENTRIX_EXE CLI_EXE LOGGER EXPECTED_KML ARTIFACT_DIR
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
ventrix=$1 cli=$2 logger=$3 expected=$4 artifacts=$5
mkdir -p "$artifacts"
run=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    rm -rf "$run"
}
trap cleanup EXIT
fail() { echo "windows window: FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports" "$run/work"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$run/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.05; done
[ -s "$run/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$run/display")

# Only the ports mapped here: none an earlier test mapped to its own loggers.
forget_com_ports
start_logger_as COM1 "$run/logger1.out" "$logger" --full-speed --pad || fail "logger on COM1"
pids+=("$LOGGER_PID")
start_logger_as COM2 "$run/logger2.out" "$logger" --silent || fail "logger on COM2"
pids+=("$LOGGER_PID")

# COM2 busy: ventrix-cli.exe holds it through a handshake with a silent logger.
(cd "$run" && exec "$WINE" "$cli" download COM2 --until-end) >"$run/holder.out" 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q "port opened" "$run/logger2.out" && break; sleep 0.1; done
grep -q "port opened" "$run/logger2.out" || fail "COM2 was not opened by the holder"

shot() { xwd -root -silent | convert xwd:- "$artifacts/$1"; }

(cd "$run/work" && exec "$WINE" "$ventrix") >"$run/ventrix.out" 2>&1 &
pids+=($!)
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ventrix$' | head -1) ||
    fail "the window did not appear"
xdotool windowfocus --sync "$wid"
sleep 1
shot windows-window.png

# 1. The port list, dropped down (Tab, Tab to it, Alt+Down): its list is a
#    window of its own, one row of 13 pixels per entry in the dialog's font,
#    with a border of one pixel. All its entries show (the common controls of
#    version 6 size the list to them).
xdotool key Tab Tab alt+Down
sleep 1
shot windows-port-list.png
list=$(xdotool search --onlyvisible --name '^$' 2>/dev/null | while read -r w; do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -lt 1024 ] && echo "$HEIGHT"
done | head -1)
[ -n "$list" ] || fail "the port list did not drop down"
rows=$(((list - 2) / 13))
# The empty entry, COM1, then each COMn whose device opens: wine opens COMn as
# the device its dosdevices link names, which it made from the port map and
# the machine's /dev/ttyS* (COM2 among them, though it is held).
entries=2
for n in $(seq 16); do
    device=$WINEPREFIX/dosdevices/com$n
    [ -r "$device" ] && [ -w "$device" ] && entries=$((entries + 1))
done
[ -r "$WINEPREFIX/dosdevices/com2" ] || fail "COM2 is not mapped"
[ "$rows" = "$entries" ] ||
    fail "the port list shows $rows entries, not $entries: $(ls -l "$WINEPREFIX/dosdevices" | grep com)"
# Closed again; the X focus goes back to the dialog, the dialog's to Download.
xdotool key Escape
sleep 0.5
xdotool windowfocus --sync "$wid"
xdotool key Tab
sleep 0.5
echo "windows window: the port list shows its $rows entries, COM2 among them"

# 2. Centred on the 1024 x 768 screen (no taskbar: the work area is all of it).
#    X sees the client area: its frame's border is as wide on each side, but
#    the caption above it moves the client area down by half its height.
eval "$(xdotool getwindowgeometry --shell "$wid")"
off_x=$((X - (1024 - WIDTH) / 2)) off_y=$((Y - (768 - HEIGHT) / 2))
[ "${off_x#-}" -le 2 ] && [ "$off_y" -ge 0 ] && [ "$off_y" -le 20 ] ||
    fail "the window is not centred: its client area at $X,$Y, ${WIDTH}x$HEIGHT"
echo "windows window: centred, its client area at $X,$Y"

# 3. Enter on Download, twice: the second press works only when the focus came
#    back to Download once the first job had enabled it again.
kml=$run/work/$(basename "$expected")
for press in first second; do
    rm -f "$kml"
    xdotool key Return
    for _ in $(seq 600); do [ -f "$kml" ] && break; sleep 0.1; done
    [ -f "$kml" ] || { shot windows-no-kml.png; fail "no KML file 60 s after the $press Enter"; }
    cmp "$kml" "$expected" || fail "the KML file of the $press Enter differs from $expected"
    # The job enables Download just after it has written the file.
    sleep 1
done
shot windows-window-done.png
echo "windows window: two downloads by Enter, both KML files match; screenshots in $artifacts"

# 3. The About box from the system menu: its entry is the last one.
xdotool key alt+space
sleep 1
xdotool key Up Return
about=$(timeout 20 xdotool search --sync --onlyvisible --name '^About Ventrix$' | head -1) ||
    { shot windows-menu.png; fail "the About box did not appear"; }
sleep 1
shot windows-about.png
xdotool windowfocus --sync "$about"
xdotool key Return
echo "windows window: About box shown"
