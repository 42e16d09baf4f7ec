#!/usr/bin/env bash
# What the window shows of a download's end: the real ventrix under Xvfb, read
# over AT-SPI as a screen reader reads it, against ventrix-logger as COM1.
#   1. The port list is named "COM Port" and the progress bar "Download progress".
#   2. A good download: the bar as usual, described "wrote PATH (100 points)".
#   3. A download cut short inside a point line, over the complete file: the
#      old file is kept as NAME~, the new one ends at the last whole point
#      line, and the bar is red (counted on a screenshot) and says so.
#   4. A file that cannot be written (a folder stands at its name): red bar,
#      "no file written: ...". The next good download clears the red.
#   5. Esc while the job holds the port: the program ends, its lock file gone.
# Usage: outcome.sh VENTRIX LOGGER SAMPLE_LOG ARTIFACT_DIR
set -euo pipefail
# A session bus of its own, on which the accessibility bus starts on demand.
if [ -z "${VENTRIX_OUTCOME_BUS:-}" ]; then
    exec env VENTRIX_OUTCOME_BUS=1 dbus-run-session -- "$0" "$@"
fi
here=$(dirname "$0")
source "$here/../support/window-session.sh"
ventrix=$1 logger=$2 sample=$3 artifacts=$4
mkdir -p "$artifacts"
session_begin outcome
export VENTRIX_LOCK_DIR=$run/locks
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
mkdir -p "$VENTRIX_LOCK_DIR"
map_missing_ports 1
start_xvfb

accessible() {  # role: "NAME<TAB>DESCRIPTION" of the control of that role
    /usr/bin/python3 "$here/atspi.py" "$app" | awk -F'\t' -v role="$1" \
        '$1 == role { print $2 "\t" $3; exit }'
}
bar_description() { accessible "progress bar" | cut -f2; }

# Presses Enter on Download and waits until the bar describes the job's end.
download() {  # $1: which download, for the messages
    xdotool key Return
    # The press clears the last job's description; then this job's comes.
    for _ in $(seq 10); do [ -z "$(bar_description)" ] && break; sleep 0.2; done
    for _ in $(seq 150); do
        description=$(bar_description)
        [ -n "$description" ] && return 0
        sleep 0.2
    done
    fail "the $1 download did not end within 30 s"
}

red_pixels() {  # $1: a name for the screenshot kept in the artifacts
    sleep 0.5  # the bar's last repaint
    xwd -id "$wid" -silent | convert xwd:- "$artifacts/outcome-$1.png"
    convert "$artifacts/outcome-$1.png" -fuzz 12% -fill black +opaque '#d42a1c' \
        -fill white -opaque '#d42a1c' -format '%[fx:int(mean*w*h)]' info:
}
expect_red() {  # $1 name: the bar is red over most of its length
    local red
    red=$(red_pixels "$1")
    [ "$red" -gt 2000 ] || fail "$1: the bar is not red ($red red pixels)"
}
expect_not_red() {
    local red
    red=$(red_pixels "$1")
    [ "$red" -lt 50 ] || fail "$1: the bar is red ($red red pixels)"
}
expect_description() {  # $1 name, $2 the description's start
    case $description in
        "$2"*) ;;
        *) fail "$1: the bar says \"$description\", not \"$2...\"" ;;
    esac
}

kml=$run/work/1435150608.kml
sample_size=$(wc -c <"$sample")
start_logger --full-speed --hang-up-after "$sample_size"
start_ventrix

# 1. Names.
[ "$(accessible "combo box" | cut -f1)" = "COM Port" ] ||
    fail "the port list is named \"$(accessible "combo box" | cut -f1)\", not \"COM Port\""
[ "$(accessible "progress bar" | cut -f1)" = "Download progress" ] ||
    fail "the bar is named \"$(accessible "progress bar" | cut -f1)\""
echo "outcome: the port list reads as \"COM Port\", the bar as \"Download progress\""

# 2. A good download.
download first
expect_description good "wrote $kml (100 points)"
[ "$description" = "wrote $kml (100 points)" ] || fail "good: \"$description\""
expect_not_red good
cp "$kml" "$run/complete.kml"
echo "outcome: a good download: the usual bar, \"$description\""

# 3. Cut short 12 bytes into the 53rd line ("<", the header, 50 whole point
#    lines before it): the "47" of its latitude is the last byte received.
cut_at=$(($(head -n 52 "$sample" | wc -c) + 12))
start_logger --full-speed --hang-up-after "$cut_at"
download cut-short
expect_description cut-short "wrote $kml (50 points) from an incomplete log: the line went away after "
case $description in
    *"; kept the previous $kml as $kml~") ;;
    *) fail "cut-short: the backup is not named: \"$description\"" ;;
esac
cmp "$run/complete.kml" "$kml~" || fail "NAME~ is not the previous complete file"
land=$(grep -a -A1 '<name>Land</name>' "$kml" | tail -1 | tr -d '\r')
[ "$land" = "$(sed -n 52p "$sample")" ] || fail "Land stands at \"$land\", not the last whole line"
[ "$(grep -ac '^[0-9.-]*,[0-9.-]*,-\?[0-9]*'$'\r''$' "$kml")" -eq 53 ] ||
    fail "the new file does not hold 50 positions (track) and 3 placemarks"
expect_red cut-short
echo "outcome: cut short: NAME~ kept, no made-up point, red bar: \"$description\""

# 4. A file that cannot be written; then a good one clears the red.
rm -f "$kml" "$kml~"
mkdir "$kml"
start_logger --full-speed --hang-up-after "$sample_size"
download not-written
expect_description not-written "no file written: could not "
expect_red not-written
echo "outcome: not written: red bar: \"$description\""
rmdir "$kml"
start_logger --full-speed --hang-up-after "$sample_size"
download again
expect_description again "wrote $kml (100 points)"
expect_not_red again
echo "outcome: the next good download clears the red"
xdotool key Escape

# 5. Esc while a silent logger keeps the job in its handshake, port held.
start_logger --full-speed --silent
start_ventrix
xdotool key Return
for _ in $(seq 50); do [ -n "$(ls -A "$VENTRIX_LOCK_DIR")" ] && break; sleep 0.1; done
[ -n "$(ls -A "$VENTRIX_LOCK_DIR")" ] || fail "the job took no lock file"
xdotool key Escape
for _ in $(seq 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "Esc did not end the program at once"
[ -z "$(ls -A "$VENTRIX_LOCK_DIR")" ] || fail "lock file left: $(ls -A "$VENTRIX_LOCK_DIR")"
echo "outcome: Esc during a job ended the program and left no lock file"
