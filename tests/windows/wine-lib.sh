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

# forget_com_ports: no COM port mapped any more, neither in the map nor as the
# dosdevices links the mount manager made from it. A test that shows the
# window calls it first: an earlier test's mapping may name a pseudo-terminal
# number that this test's logger now has, and the window's port list would
# open it as a second port.
forget_com_ports() {
    "$WINE" reg delete 'HKLM\Software\Wine\Ports' /f >/dev/null 2>&1 || true
    wineserver -w
    rm -f "$WINEPREFIX"/dosdevices/com*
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
