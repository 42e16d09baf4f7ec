#!/usr/bin/env bash
# ventrix-cli.exe under wine against ventrix-logger (the Linux build's) on
# pseudo-terminals mapped as COM ports of the test run's prefix:
#   1. download COM1, all 101 reads, with --raw: the KML file is byte for byte
#      the one the Linux build writes from the sample flight;
#   2. download COM12 --until-end: the same bytes, through a port from COM10
#      up, which Windows opens only as \\.\COM12;
#   3. convert of the raw capture: the same bytes again;
#   4. ports lists the mapped ports;
#   5. the logger killed in the middle of the log: the download ends within
#      seconds (not after 101 reads), exit status 3, the line went away;
#   6. a Windows folder is printed with backslashes only;
#   7. a header that is a device's name (NUL) is refused, saying why;
#   8. a header beyond ASCII is named as the file system stored it;
#   9. a port name in lower case (com1) opens COM1;
#  10. three cut-short downloads (on COM20, which only ventrix-cli takes)
#      after a complete one: the complete file and capture are still there
#      as backups that keep their ending for Explorer, 1435150608~.kml and
#      capture~.raw, the later ones ~2 and ~3 before the ending, and ports
#      lists COM20 as opening;
#  11. --raw naming the KML file by its whole Windows path, also through the
#      user's Documents (a link under wine), is refused before anything is
#      sent, and so are missing folders in backslash spellings.
# Usage: cli.sh CLI_EXE LOGGER EXPECTED_KML
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
cli=$1 logger=$2 expected=$3
run=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$run"
}
trap cleanup EXIT
fail() { echo "windows cli: FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports" "$run/work"
name=$(basename "$expected")
cd "$run/work"

# 1. The logger's own pace of reads: --pad fills the log to the job's buffer,
#    so every read but the last returns at once.
start_logger_as COM1 "$run/logger1.out" "$logger" --full-speed --pad || fail "logger on COM1"
pids+=("$LOGGER_PID")
"$WINE" "$cli" download COM1 --raw capture.raw >"$run/cli1.out" 2>&1 ||
    { cat "$run/cli1.out"; fail "download COM1"; }
cmp "$name" "$expected" || fail "download COM1: the KML file differs"
grep -q "101 reads" "$run/cli1.out" || { cat "$run/cli1.out"; fail "download COM1: not 101 reads"; }
echo "windows cli: download COM1 (101 reads) matches"

# 2. --until-end on COM12.
rm -f "$name"
start_logger_as COM12 "$run/logger12.out" "$logger" --full-speed || fail "logger on COM12"
pids+=("$LOGGER_PID")
"$WINE" "$cli" download COM12 --until-end >"$run/cli12.out" 2>&1 ||
    { cat "$run/cli12.out"; fail "download COM12 --until-end"; }
cmp "$name" "$expected" || fail "download COM12 --until-end: the KML file differs"
grep -q "^COM12: " "$run/cli12.out" || { cat "$run/cli12.out"; fail "COM12 not named as COM12"; }
echo "windows cli: download COM12 --until-end matches"

# 3. convert.
mkdir converted
"$WINE" "$cli" convert capture.raw --output-dir converted >"$run/convert.out" 2>&1 ||
    { cat "$run/convert.out"; fail "convert"; }
cmp "converted/$name" "$expected" || fail "convert: the KML file differs"
echo "windows cli: convert matches"

# 4. ports.
"$WINE" "$cli" ports >"$run/ports.out" 2>&1 || { cat "$run/ports.out"; fail "ports"; }
cat "$run/ports.out"
grep -q "^COM1 .*opens" "$run/ports.out" || fail "ports: COM1 not listed as opening"
echo "windows cli: ports lists COM1"

# 5. The logger killed while it sends a padded log without its end line at
#    line speed (10000 bytes take 0.87 s): every later read of the dead line
#    returns at once.
start_logger_as COM3 "$run/logger3.out" "$logger" --no-end-line --pad || fail "logger on COM3"
pids+=("$LOGGER_PID")
killed=$LOGGER_PID
rm -f "$name"
start=$(date +%s)
"$WINE" "$cli" download COM3 >"$run/cli3.out" 2>&1 &
cli_pid=$!
for _ in $(seq 200); do grep -q "received GETLOG" "$run/logger3.out" && break; sleep 0.1; done
grep -q "received GETLOG" "$run/logger3.out" || fail "the logger on COM3 got no GETLOG"
sleep 0.3
kill -KILL "$killed"
status=0
wait "$cli_pid" || status=$?
took=$(($(date +%s) - start))
tr -d '\r' <"$run/cli3.out" | tail -1 >"$run/cli3.last"
[ "$status" = 3 ] || { cat "$run/cli3.out"; fail "killed logger: exit status $status, not 3"; }
grep -q "from an incomplete log: the line went away after" "$run/cli3.last" ||
    { cat "$run/cli3.out"; fail "killed logger: the line's going away not named"; }
# The 101 reads of a quiet line would take 111 s; a dead line is seen at once.
[ "$took" -lt 30 ] || fail "killed logger: the download took $took s"
echo "windows cli: killed logger: $(cat "$run/cli3.last") (${took} s)"

# 6. One separator in the path printed.
"$WINE" "$cli" convert capture.raw --output-dir 'C:\users\Public' >"$run/public.out" 2>&1 ||
    { cat "$run/public.out"; fail "convert into C:\users\Public"; }
grep -qxF 'wrote C:\users\Public\1435150608.kml (100 points)' <(tr -d '\r' <"$run/public.out") ||
    { cat "$run/public.out"; fail "the path printed is not C:\users\Public\1435150608.kml"; }
echo "windows cli: the path printed is C:\users\Public\1435150608.kml"

# 7. A log whose header is NUL: Windows would open its null device.
mkdir device
printf '<\nNUL\n11.372410,47.215830,1652\n>\n' >device/header-nul.raw
status=0
"$WINE" "$cli" convert device/header-nul.raw --output-dir device >"$run/nul.out" 2>&1 || status=$?
[ "$status" = 1 ] || { cat "$run/nul.out"; fail "convert of a NUL header: exit status $status"; }
grep -q 'Windows keeps that name for a device' "$run/nul.out" ||
    { cat "$run/nul.out"; fail "the NUL header refused without its reason"; }
[ "$(ls device)" = header-nul.raw ] || fail "the NUL header left $(ls device)"
echo "windows cli: a NUL header is refused: $(tr -d '\r' <"$run/nul.out" | tail -1)"

# 8. The header's bytes E9 74 E9 name the file in the ANSI code page (wine's
#    is 1252 here): "été.kml" on disk, and so in the message.
mkdir accents
printf '<\n\xe9t\xe9\n11.372410,47.215830,1652\n>\n' >accents/h.raw
"$WINE" "$cli" convert accents/h.raw --output-dir accents >"$run/accents.out" 2>&1 ||
    { cat "$run/accents.out"; fail "convert of a header beyond ASCII"; }
[ -f "accents/été.kml" ] || fail "the file is not été.kml on disk: $(ls accents)"
grep -qxF 'wrote accents\été.kml (1 point)' <(tr -d '\r' <"$run/accents.out") ||
    { cat "$run/accents.out"; fail "the message does not name accents\été.kml"; }
echo "windows cli: a header beyond ASCII is named été.kml, as on disk"

# 9. com1, as Windows takes port names in any case; the logger on COM1 still
#    serves.
rm -f "$name"
"$WINE" "$cli" download com1 --until-end >"$run/com1.out" 2>&1 ||
    { cat "$run/com1.out"; fail "download com1"; }
cmp "$name" "$expected" || fail "download com1: the KML file differs"
echo "windows cli: download com1 matches"

# 10. The complete KML file and the complete raw capture made above, then
#     three downloads cut short: no backup replaces another.
cp "$name" "$run/complete.kml"
cp capture.raw "$run/complete.raw"
n=0
for backup in '~' '~2' '~3'; do
    n=$((n + 1))
    # The logger names COM1 to COM16 only: its pseudo-terminal is mapped as
    # COM20 of the prefix as well.
    start_logger_as COM4 "$run/logger-cut$n.out" "$logger" --full-speed --hang-up-after 1242 ||
        fail "logger on COM4"
    pids+=("$LOGGER_PID")
    map_com_port COM20 "$(sed -n 's/^COM4 is \([^ ]*\) .*/\1/p' "$run/logger-cut$n.out" | head -1)"
    status=0
    "$WINE" "$cli" download COM20 --raw capture.raw >"$run/cut$n.out" 2>&1 || status=$?
    [ "$status" = 3 ] || { cat "$run/cut$n.out"; fail "cut short $n: exit status $status, not 3"; }
    for kept in "$name" capture.raw; do
        grep -qxF "kept the previous $kept as ${kept%.*}$backup.${kept##*.}" \
            <(tr -d '\r' <"$run/cut$n.out") ||
            { cat "$run/cut$n.out"; fail "cut short $n: no backup ${kept%.*}$backup.${kept##*.}"; }
    done
done
cmp "${name%.kml}~.kml" "$run/complete.kml" || fail "the complete file is not ${name%.kml}~.kml"
cmp capture~.raw "$run/complete.raw" || fail "the complete capture is not capture~.raw"
for kept in "${name%.kml}~2.kml" "${name%.kml}~3.kml" capture~2.raw capture~3.raw; do
    [ -f "$kept" ] || fail "no backup $kept: $(ls)"
done
ls | grep -q '~$' && fail "a backup lost its ending: $(ls)"
echo "windows cli: three cut-short downloads keep the complete file as ${name%.kml}~.kml"
"$WINE" "$cli" ports >"$run/ports20.out" 2>&1 || { cat "$run/ports20.out"; fail "ports"; }
grep -q "^COM20 .*opens" <(tr -d '\r' <"$run/ports20.out") ||
    { cat "$run/ports20.out"; fail "ports: COM20 not listed as opening"; }
echo "windows cli: ports lists COM20 as opening"

# 11. Refused before PING: the download never opens the port.
refused() {
    local expected=$1 says=$2 dir=$3
    shift 3
    local status=0
    (cd "$dir" && "$WINE" "$cli" download COM1 --until-end "$@") >"$run/refused.out" 2>&1 ||
        status=$?
    tr -d '\r' <"$run/refused.out" >"$run/refused.txt"
    [ "$status" = "$expected" ] || { cat "$run/refused.out"; fail "$*: exit status $status"; }
    ! grep -q "opened at" "$run/refused.txt" || fail "$*: the port was opened"
    grep -qF "$says" "$run/refused.txt" || { cat "$run/refused.out"; fail "$*: not \"$says\""; }
    echo "windows cli: $*: refused: $(head -1 "$run/refused.txt")"
}
work_win=$("$WINE" winepath -w "$PWD" 2>/dev/null | tr -d '\r')
refused 2 "is a .kml file in the folder" . --raw "$work_win\\1435150608.kml"
refused 2 "is a .kml file in the folder" . --raw "$work_win\\1435150608.kml."
user=${USER:-$(id -un)}
refused 2 "is a .kml file in the folder" "$WINEPREFIX/drive_c/users/$user/Documents" \
    --raw "C:\\users\\$user\\Documents\\1435150608.kml"
refused 1 'the folder C:\some\missing\folder is missing' . --raw 'C:\some\missing\folder\x.raw'
refused 1 'the folder missing is missing' . --raw 'missing\x.raw'
refused 1 'the folder missing\out is missing' . --output-dir 'missing/out'
