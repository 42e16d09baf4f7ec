#!/usr/bin/env bash
# The window as a screen reader reads it over AT-SPI: the real ventrix under
# Xvfb, with ventrix-logger as COM1 and as COM3 and no other port.
#   1. The port list: named "COM Port", labelled by the "COM Port" label, its
#      entries "", "COM1", "COM1", "COM3" with COM1 selected, and the action
#      that opens its popup.
#   2. The progress bar: named "Download progress", described after a good
#      download with what it wrote.
# Usage: accessible.sh VENTRIX LOGGER SAMPLE_LOG
set -euo pipefail
# A session bus of its own, on which the accessibility bus starts on demand.
if [ -z "${VENTRIX_ACCESSIBLE_BUS:-}" ]; then
    exec env VENTRIX_ACCESSIBLE_BUS=1 dbus-run-session -- "$0" "$@"
fi
here=$(dirname "$0")
source "$here/../support/window-session.sh"
ventrix=$1 logger=$2 sample=$3
session_begin accessible
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export VENTRIX_LOCK_DIR=$run/locks
mkdir -p "$VENTRIX_LOCK_DIR"
map_missing_ports 1 3
start_xvfb
start_logger --full-speed --port COM1 --hang-up-after "$(wc -c <"$sample")"
start_logger --full-speed --port COM3
start_ventrix

# 1. The port list.
/usr/bin/python3 "$here/atspi.py" --items "$app" >"$run/list" || fail "no AT-SPI reading"
printf '%s\n' "name	COM Port" "labelled-by	COM Port" "item	" "item	COM1" "item	COM1" \
    "item	COM3" "selected	COM1" >"$run/expected"
grep -v '^action' "$run/list" | diff "$run/expected" - >&2 || fail "the port list reads otherwise"
grep -q '^action	.' "$run/list" || fail "the port list has no action"
echo "accessible: the port list reads as: $(tr '\t\n' '= ' <"$run/list")"

# 2. The bar, after a good download.
bar() { /usr/bin/python3 "$here/atspi.py" "$app" | awk -F'\t' '$1 == "progress bar"'; }
[ "$(bar | cut -f2)" = "Download progress" ] || fail "the bar is named \"$(bar | cut -f2)\""
xdotool key Return
expected="wrote $run/work/1435150608.kml (100 points)"
for _ in $(seq 150); do [ "$(bar | cut -f3)" = "$expected" ] && break; sleep 0.2; done
[ "$(bar | cut -f3)" = "$expected" ] || fail "the bar is described \"$(bar | cut -f3)\""
echo "accessible: the bar is named \"Download progress\", described \"$expected\""
