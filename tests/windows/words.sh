#!/usr/bin/env bash
# Windows' own words from ventrix-cli.exe under wine, as a table of commands
# and the words each prints:
#   1. the port range: every text says COM1 to COM256 (the CLI's messages,
#      --help, ports --help, README.txt), none COM1 to COM16, which only the
#      window's port list keeps;
#   2. ports --check COM20, the logger's pseudo-terminal mapped as COM20: the
#      system's device of the port, that it opens, its line settings as
#      GetCommState reads them, exit status 0; with --probe the logger
#      answers; ports --check COM99, which the system lacks: the ports it has
#      instead, exit status 1;
#   3. a header with ':' ("14:35 Brauneck"): download --book says on both
#      lines that the header holds ':', exit status 1 as without --book; the
#      flight's export is named undated_14_35 Brauneck.kml;
#   4. book --help names %VENTRIX_BOOK% and %LOCALAPPDATA%; book serve --port
#      of a port another program listens on says it is in use; book export
#      --output-dir of a missing folder says that the folder is missing.
# Usage: words.sh CLI_EXE LOGGER README_TXT
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
cli=$1 logger=$2 readme=$3
run=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -w
    rm -rf "$run"
}
trap cleanup EXIT
fail() { echo "windows words: FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports"
cd "$run"

# says NAME STATUS COMMAND...: runs ventrix-cli.exe, its output (both streams,
# CR LF as LF) in NAME.txt; fails unless it exits with STATUS.
says() {
    local name=$1 want=$2 status=0
    shift 2
    "$WINE" "$cli" "$@" >"$name.raw" 2>&1 </dev/null || status=$?
    tr -d '\r' <"$name.raw" >"$name.txt"
    [ "$status" = "$want" ] || { cat "$name.txt"; fail "$*: exit status $status, not $want"; }
}
holds() { grep -qF -- "$2" "$1.txt" || { cat "$1.txt"; fail "$1 does not say: $2"; }; }
lacks() { ! grep -qF -- "$2" "$1.txt" || { cat "$1.txt"; fail "$1 says: $2"; }; }

# 1. The port range in every text: the name of a run, its exit status, the
#    words it prints, and its arguments.
while IFS='|' read -r name status words args; do
    # shellcheck disable=SC2086
    says "$name" "$status" $args
    holds "$name" "$words"
    lacks "$name" "COM1 to COM16"
done <<'TABLE'
range-download|2|no such port "COM257": use COM1 to COM256 or a device path|download COM257
range-ports|2|ports takes no argument (for one port: ports --check COM20)|ports COM20
range-help|0|download the flight on PORT (COM1 to COM256, or a device path)|--help
range-download-help|0|PORT is COM1 to COM256, the system's own serial port|download --help
range-ports-help|0|say everything about PORT alone (COM1 to COM256 or a device|ports --help
TABLE
tr -d '\r' <"$readme" >readme.txt
holds readme "COM1 to COM256"
grep -F "COM1 to COM16" readme.txt | grep -qF "window" ||
    { cat readme.txt; fail "README.txt names COM1 to COM16 for more than the window's list"; }
echo "windows words: COM1 to COM256 in the messages, --help, ports --help and README.txt"

# 2. ports --check of a port the system has, and of one it lacks.
# The logger names COM1 to COM16 only: its pseudo-terminal is mapped as
# COM20 of the prefix as well.
start_logger_as COM4 "$run/logger4.out" "$logger" --full-speed || fail "logger on COM4"
pids+=("$LOGGER_PID")
map_com_port COM20 "$(sed -n 's/^COM4 is \([^ ]*\) .*/\1/p' "$run/logger4.out" | head -1)"
says check 0 ports --check COM20
holds check 'device: COM20 is '
holds check 'in HARDWARE\DEVICEMAP\SERIALCOMM'
holds check 'open: opens for exclusive use, as a download opens it'
grep -qE '^line settings: [0-9]+ bit/s, [5-8][NOEMS](1|1\.5|2)' check.txt ||
    { cat check.txt; fail "ports --check COM20: no line settings"; }
holds check 'COM20 can be used for a download'
says probe 0 ports --check com20 --probe
holds probe 'logger: answers PING as a logger'
says missing 1 ports --check COM99
holds missing 'device: COM99 is not among the serial ports the system lists'
holds missing 'COM20'
holds missing 'COM99 cannot be used for a download'
echo "windows words: ports --check COM20 (opens, its line settings), COM99 (the ports there are)"

# 3. A header that is no Windows file name, on both lines of download --book.
printf '<\n14:35 Brauneck\n8.520000,46.980000,1450\n8.521230,46.981500,1523\n>END\n' >colon.log
start_logger_as COM5 "$run/logger5.out" "$logger" --full-speed --log colon.log ||
    fail "logger on COM5"
pids+=("$LOGGER_PID")
says colon 1 download COM5 --until-end --book=colon.sqlite
holds colon "cannot be used as a file name: it holds ':'"
grep -qxE "flight book: added as [0-9]+; no KML file: the header holds ':'" colon.txt ||
    { cat colon.txt; fail "download --book: the book's line does not say why there is no KML file"; }
says colon-export 0 book export --all --format kml --book colon.sqlite
holds colon-export 'wrote undated_14_35 Brauneck.kml'
[ -f 'undated_14_35 Brauneck.kml' ] || fail "no undated_14_35 Brauneck.kml: $(ls)"
echo "windows words: a header with ':' is said on both lines; its export is undated_"

# 4. The book's words.
says book-help 0 book --help
holds book-help '%VENTRIX_BOOK%'
holds book-help '%LOCALAPPDATA%\Ventrix\flightbook.sqlite'
lacks book-help '$VENTRIX_BOOK'
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -c "
import socket, time
s = socket.socket(); s.bind(('127.0.0.1', $port)); s.listen(); time.sleep(60)" &
pids+=($!)
for _ in $(seq 50); do ss -ltn 2>/dev/null | grep -q "127.0.0.1:$port " && break; sleep 0.1; done
says in-use 1 book serve --port "$port" --book colon.sqlite
holds in-use "cannot serve on 127.0.0.1:$port: the port is in use"
lacks in-use 'denied'
says no-folder 1 book export --all --format kml --book colon.sqlite --output-dir 'C:\no\such folder'
holds no-folder 'no file written: the folder C:\no\such folder is missing'
echo "windows words: %VENTRIX_BOOK%, a port in use, a missing export folder"
