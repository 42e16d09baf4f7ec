# Sourced by the wine tests. Expects WINE (the loader) and WINEPREFIX, the test
# run's own prefix (tests/windows/wine-prefix.sh made it).
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/logger.sh"
export WINEDEBUG=-all

# new_wine_session: ends the prefix's running programs and services, so that
# the next program starts them again with this environment: wine takes the
# user (USER) and the profile's folders from the session's start, not from
# each program.
new_wine_session() {
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# map_com_port COMn DEVICE: COMn of the prefix opens DEVICE. Wine's mount
# manager reads the map when the prefix's services start and rewrites the
# dosdevices links from it, so the services are let end before the next program.
map_com_port() {
    "$WINE" reg add 'HKLM\Software\Wine\Ports' /v "$1" /d "$2" /f >/dev/null 2>&1
    wineserver -w
}

# start_logger_as COMn OUT LOGGER [ARGS...]: ventrix-logger on a pseudo-terminal,
# mapped as COMn of the prefix. Sets LOGGER_PID.
start_logger_as() {
    local port=$1 out=$2 logger=$3
    shift 3
    start_simulated_logger "$out" "$logger" --port "$port" "$@" || return 1
    local device
    device=$(sed -n "s/^$port is \([^ ]*\) .*/\1/p" "$out" | head -1)
    [ -n "$device" ] || return 1
    map_com_port "$port" "$device"
}
