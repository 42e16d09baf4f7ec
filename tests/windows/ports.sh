#!/usr/bin/env bash
# ventrix-cli.exe under wine on a port the system does not have: a download
# on COM99 says so and names the serial ports the system has, among them
# COM5, where ventrix-logger is mapped. (A port that one program has open,
# wine lets a second program open as well, where Windows refuses it with
# ERROR_ACCESS_DENIED: that sentence is checked from its facts only.)
# Usage: ports.sh CLI_EXE LOGGER
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
cli=$1 logger=$2
run=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$run"
}
trap cleanup EXIT
fail() {
    echo "windows ports: FAIL: $*" >&2
    for f in "$run"/*.out; do sed "s|^|${f##*/}: |" "$f" >&2; done
    exit 1
}
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports" "$run/work"
cd "$run/work"

# The output of a wine run, without the console's carriage returns.
text() { tr -d '\r' <"$1"; }

start_logger_as COM5 "$run/logger.out" "$logger" || fail "logger on COM5"
pids+=("$LOGGER_PID")
status=0
"$WINE" "$cli" download COM99 --until-end >"$run/missing.out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "download COM99: exit status $status"
text "$run/missing.out" | grep -qxF "ventrix-cli: no file written: COM99 (\\\\.\\COM99) did not \
open: the port's device is not present" || fail "download COM99: not said as missing"
hint=$(text "$run/missing.out" | grep "^hint: " || true)
[[ $hint == "hint: check that the logger is plugged in; the system's serial ports: "* ]] ||
    fail "download COM99: no list of the system's ports"
[[ ", ${hint#*ports: }," == *", COM5,"* ]] || fail "download COM99: COM5 not listed"
grep -q "port opened" "$run/logger.out" && fail "download COM99 opened COM5"
echo "windows ports: a missing port: $hint"
