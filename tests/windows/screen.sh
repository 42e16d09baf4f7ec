#!/usr/bin/env bash
# What a Windows user reads on the screen, read back from inside the system by
# the test program wine-probe.exe, in Xvfb (wine's console draws into a window
# of its own):
#   1. the console of a download from the logger on COM5 into C:\Flüge Jürgen,
#      from the console's own buffer (ReadConsoleOutputCharacterW): its phases,
#      the bar redrawn in place, and "wrote C:\Flüge Jürgen\1435150608.kml"
#      with both names right; no escape shown as text (wine's console takes
#      the virtual terminal mode but prints escapes, which ventrix-cli sees
#      and does without: carriage returns and blanks);
#   2. the console of book show, the flight's notes "Thermik über dem Grat"
#      and its altitude profile as bars (U+2581 to U+2588);
#   3. ventrix-book.exe's message box for a book that is no flight book: the
#      window titled "Ventrix Flight Book" (found by xdotool), its text the
#      reason without "ventrix-cli:", and what to do next.
# Usage: screen.sh PROBE_EXE CLI_EXE BOOK_EXE LOGGER
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
probe=$1 cli=$2 book_exe=$3 logger=$4
run=$(mktemp -d)
pids=()
drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Flüge Jürgen"
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    rm -rf "$run" "$folder" "$drive_c/ventrix-screen"
}
trap cleanup EXIT
fail() { echo "windows screen: FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports" "$folder" "$drive_c/ventrix-screen"
cp "$cli" "$drive_c/ventrix-screen/ventrix-cli.exe"
cp "$probe" "$drive_c/ventrix-screen/wine-probe.exe"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$run/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.05; done
[ -s "$run/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$run/display")

# on_console NAME ARGS...: ventrix-cli.exe ARGS in a console of its own; the
# console's rows in NAME.txt. Sets STATUS.
on_console() {
    local name=$1
    shift
    STATUS=0
    "$WINE" "$probe" console "C:\\ventrix-screen\\$name.txt" \
        "C:\\ventrix-screen\\ventrix-cli.exe $*" </dev/null >"$run/$name.out" 2>&1 || STATUS=$?
    [ -f "$drive_c/ventrix-screen/$name.txt" ] ||
        { cat "$run/$name.out"; fail "$name: the console was not read"; }
    cp "$drive_c/ventrix-screen/$name.txt" "$run/$name.txt"
}
shows() { grep -qxF -- "$2" "$run/$1.txt" || { cat "$run/$1.txt"; fail "$1: no row \"$2\""; }; }
no_escape() {
    ! grep -qP '\x1b|\[K|\x{2190}\[' "$run/$1.txt" || { cat "$run/$1.txt"; fail "$1 shows an escape"; }
}

# 1. A download, its bar and its last line.
start_logger_as COM5 "$run/logger5.out" "$logger" --full-speed || fail "logger on COM5"
pids+=("$LOGGER_PID")
out='C:\Flüge Jürgen'
on_console download download COM5 --until-end --output-dir "\"$out\"" --raw "\"$out\\capture.raw\""
[ "$STATUS" = 0 ] || { cat "$run/download.txt"; fail "download: exit status $STATUS"; }
shows download "COM5: opened at 115200 bit/s, 8N1; waking the logger (PING)"
shows download "COM5: the logger answered PONG; receiving the log (until its end line)"
grep -qxE '\[#+\] done' "$run/download.txt" || { cat "$run/download.txt"; fail "no finished bar"; }
shows download "wrote $out\\1435150608.kml (100 points)"
no_escape download
[ -f "$folder/1435150608.kml" ] || fail "no 1435150608.kml in Flüge Jürgen"
echo "windows screen: the console shows the download's bar and \"wrote $out\\1435150608.kml\""

# 2. book show: the notes and the profile's bars.
book="--book \"$out\\book.sqlite\""
on_console add book add "\"$out\\capture.raw\"" "$book"
[ "$STATUS" = 0 ] || { cat "$run/add.txt"; fail "book add: exit status $STATUS"; }
on_console edit book edit 1 --notes "\"Thermik über dem Grat\"" "$book"
[ "$STATUS" = 0 ] || { cat "$run/edit.txt"; fail "book edit: exit status $STATUS"; }
on_console show book show 1 "$book"
[ "$STATUS" = 0 ] || { cat "$run/show.txt"; fail "book show: exit status $STATUS"; }
grep -qF 'Thermik über dem Grat' "$run/show.txt" || { cat "$run/show.txt"; fail "show: the notes"; }
grep -qP '[\x{2581}-\x{2588}]{10}' "$run/show.txt" || { cat "$run/show.txt"; fail "show: no profile"; }
no_escape show
echo "windows screen: book show's notes and profile bars as they are"

# 3. ventrix-book.exe's message box.
echo "not a flight book" >"$folder/no-book.sqlite"
VENTRIX_BOOK="$out\\no-book.sqlite" "$WINE" "$book_exe" >"$run/book.out" 2>&1 &
book_pid=$!
pids+=("$book_pid")
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ventrix Flight Book$' | head -1) ||
    fail "no window titled Ventrix Flight Book"
"$WINE" "$probe" window "Ventrix Flight Book" 'C:\ventrix-screen\box.txt' >"$run/probe.out" 2>&1 ||
    { cat "$run/probe.out"; fail "the message box was not read"; }
tr -d '\r' <"$drive_c/ventrix-screen/box.txt" >"$run/box.txt"
grep -qF 'no-book.sqlite is not a flight book' "$run/box.txt" ||
    { cat "$run/box.txt"; fail "the message box does not say why"; }
grep -qF 'from the Start menu' "$run/box.txt" || { cat "$run/box.txt"; fail "no next step"; }
! grep -qF 'ventrix-cli:' "$run/box.txt" || { cat "$run/box.txt"; fail "the box says ventrix-cli:"; }
xdotool windowfocus --sync "$wid"
xdotool key Return
status=0
wait "$book_pid" || status=$?
[ "$status" = 1 ] || fail "ventrix-book.exe: exit status $status, not 1"
echo "windows screen: the message box is titled Ventrix Flight Book and says what to do next"
