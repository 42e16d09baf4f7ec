#!/usr/bin/env bash
# ventrix-cli.exe book serve under wine, reached from Linux at 127.0.0.1 by
# Chromium (serve_wine_test.py), with ventrix-logger (the Linux build's) on a
# pseudo-terminal mapped as COM3 of the test run's prefix for the download.
# Usage: serve.sh CLI_EXE LOGGER GOLDEN_DIR EXPECTED_KML ARTIFACT_DIR
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
cli=$1 logger=$2
run=$(mktemp -d)
cleanup() {
    [ -z "${LOGGER_PID:-}" ] || kill "$LOGGER_PID" 2>/dev/null || true
    rm -rf "$run"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports"
# The page lists every port the prefix maps: only the logger's.
forget_com_ports
start_logger_as COM3 "$run/logger.out" "$logger" --pad ||
    { echo "windows serve: FAIL: no logger on COM3" >&2; exit 1; }
/usr/bin/python3 "$(dirname "$0")/serve_wine_test.py" "$WINE" "$cli" "${@:3}"
