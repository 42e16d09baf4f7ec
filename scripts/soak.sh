#!/usr/bin/env bash
# Soak run, not a test: many downloads from ventrix-logger at full speed, with
# random kills of ventrix-cli and of the logger, then a report of what was
# found: KML files that differ from the complete one, leftover temporary and
# lock files, hangs, ports left exclusive, logger restarts that failed.
#   scripts/soak.sh [--holders] [downloads [build-dir]]     (default 300, ./build)
# With --holders, one run in six first has another program open the line (a
# copy of cat under the name of a program that takes serial adapters): the
# download must refuse the port, naming it, and send it nothing.
# Everything happens in a folder of its own (port map, lock folder, output),
# removed at the end; nothing outside it is touched.
set -uo pipefail
cd "$(dirname "$0")/.."

holders=0
if [ "${1:-}" = --holders ]; then holders=1; shift; fi
holder_names=(ModemManager brltty gpsd agetty minicom)
downloads=${1:-300}
build=${2:-build}
cli=$build/tools/cli/ventrix-cli
logger_bin=$build/tools/logger/ventrix-logger
expected=tests/e2e/expected/1435150608.kml # the sample flight's KML, byte for byte
kml=1435150608.kml
for f in "$cli" "$logger_bin" "$expected"; do
    [ -e "$f" ] || { echo "soak: $f is missing (build first: scripts/setup.sh)" >&2; exit 2; }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/ventrix-soak-XXXXXX")
export XDG_CONFIG_HOME=$root/config VENTRIX_LOCK_DIR=$root/locks
mkdir -p "$VENTRIX_LOCK_DIR" "$root/out"
entry=$XDG_CONFIG_HOME/ventrix/ports/COM1
logger_pid=
trap 'kill -9 $logger_pid 2>/dev/null; rm -rf "$root"' EXIT

if [ "$holders" = 1 ]; then
    mkdir -p "$root/bin"
    for name in "${holder_names[@]}"; do cp /bin/cat "$root/bin/$name"; done
fi

declare -A count killed_pids
note() { count[$1]=$((${count[$1]:-0} + 1)); }
problem() { note "$1"; echo "soak: run $run: $1${2:+ ($2)}"; }

# True when the device is exclusive to some descriptor (TIOCGEXCL).
exclusive() {
    perl -MFcntl -e 'sysopen(my $f, $ARGV[0], O_RDWR | O_NOCTTY | O_NONBLOCK) or exit 1;
        my $v = pack("i", 0); ioctl($f, 0x80045440, $v) or exit 1; exit(unpack("i", $v) ? 0 : 1)' \
        "$1"
}

start_logger() {
    # One logger in four at the real line speed, so kills also land mid-log.
    # window: about how long a download takes, in ms.
    local pace=(--full-speed)
    window=80
    if [ $((RANDOM % 4)) -eq 0 ]; then pace=() window=350; fi
    # Gone first, so that the previous logger's announcement is not taken for its.
    rm -f "$root/logger.out"
    "$logger_bin" "${pace[@]}" >"$root/logger.out" 2>&1 &
    logger_pid=$!
    for _ in $(seq 500); do
        grep -q "COM1 is /dev/pts/" "$root/logger.out" 2>/dev/null && return 0
        kill -0 "$logger_pid" 2>/dev/null || break
        sleep 0.01
    done
    problem "logger did not start" "$(tail -1 "$root/logger.out")"
    return 1
}

# Waits up to $2 s for pid $1 to end and sets status to its exit status, or
# to "hang" after killing it.
wait_for() {
    local pid=$1 tenths=$(($2 * 10))
    while kill -0 "$pid" 2>/dev/null && [ $tenths -gt 0 ]; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        wait "$pid" 2>/dev/null
        killed_pids[$pid]=new
        status=hang
    else
        wait "$pid" 2>/dev/null
        status=$?
    fi
}

# What one download left behind, with the logger alive or not.
check_run() {
    local folder=$1 status=$2 cli_killed=$3 logger_killed=$4
    [ "$status" = hang ] && problem "ventrix-cli hung" "killed after 40 s"
    if [ -e "$folder/$kml" ]; then
        if cmp -s "$folder/$kml" "$expected"; then
            note "KML complete"
        elif tail -c 8 "$folder/$kml" | grep -q '</kml>'; then
            problem "KML whole but of fewer points (a log cut short)" "exit $status"
        else
            problem "KML cut short" "$(wc -c <"$folder/$kml") bytes, exit $status"
        fi
    elif [ "$cli_killed" = 0 ] && [ "$logger_killed" = 0 ]; then
        problem "no KML from an undisturbed download" "exit $status: $(tail -1 "$folder/err")"
    fi
    for f in "$folder"/.* "$folder"/*; do
        case ${f##*/} in
            . | .. | "$kml" | cap.raw | err | '*' | '.*') ;;
            *) problem "leftover file" "${f##*/}" ;;
        esac
    done
    local lock
    for lock in "$VENTRIX_LOCK_DIR"/*; do
        [ -e "$lock" ] || continue
        local holder
        holder=$(tr -d ' \n' <"$lock")
        if [ -n "${killed_pids[$holder]:-}" ]; then
            # Left by a kill; the next download that opens the port removes it.
            [ "${killed_pids[$holder]}" = new ] && note "stale lock file left by a kill"
            killed_pids[$holder]=seen
        else
            problem "lock file left" "${lock##*/} names ${holder:-nothing}"
        fi
    done
}

# One download while another program has the line open: refused with the
# program named, no KML, and not a byte sent to the line.
held_run() {
    local folder=$1 name=${holder_names[$((RANDOM % ${#holder_names[@]}))]}
    local device holder_pid
    device=$(readlink "$entry")
    setsid "$root/bin/$name" <"$device" >"$folder/held" &
    holder_pid=$!
    # Until the copy runs under its name with the line open.
    for _ in $(seq 500); do
        [ "$(cat /proc/$holder_pid/comm 2>/dev/null)" = "$name" ] && break
        sleep 0.01
    done
    "$cli" download COM1 --until-end --output-dir "$folder" >/dev/null 2>"$folder/err"
    status=$?
    note "downloads with a holder ($name)"
    if [ "$status" -ne 1 ] || ! grep -q "is in use by $name (pid $holder_pid)" "$folder/err"; then
        problem "download not refused for a holder" "$name, exit $status: $(tail -1 "$folder/err")"
    fi
    [ -e "$folder/$kml" ] && problem "KML written while a holder had the line" "$name"
    kill -9 "$holder_pid"
    wait "$holder_pid" 2>/dev/null
    [ -s "$folder/held" ] && problem "a holder read from the line" "$name: $(wc -c <"$folder/held") bytes"
    rm -f "$folder/held" "$folder/err"
}

# The shell's own notices of the children it killed would drown the report.
exec 2>/dev/null
started=$(date +%s)
start_logger || exit 1
for run in $(seq "$downloads"); do
    folder=$root/out/$run
    mkdir -p "$folder"
    if [ "$holders" = 1 ] && [ $((RANDOM % 6)) -eq 0 ]; then
        held_run "$folder"
        check_run "$folder" 1 refused 0 # a refused download leaves no KML
        rm -rf "$folder"
        continue
    fi
    args=(download COM1 --until-end --output-dir "$folder")
    [ $((RANDOM % 2)) -eq 0 ] && args+=(--raw "$folder/cap.raw")
    "$cli" "${args[@]}" >/dev/null 2>"$folder/err" &
    pid=$!
    # Of six runs: two kill the tool, one the logger, one both, at a random
    # moment of the download; two are left alone.
    cli_killed=0 logger_killed=0
    victim=$((RANDOM % 6))
    if [ $victim -lt 4 ]; then
        sleep "0.$(printf %03d $((RANDOM % window)))"
        if [ $victim -ne 2 ] && kill -0 "$pid" 2>/dev/null; then
            sig=$([ $((RANDOM % 2)) -eq 0 ] && echo KILL || echo TERM)
            if kill -s "$sig" "$pid" 2>/dev/null; then
                cli_killed=1 killed_pids[$pid]=new
                note "ventrix-cli killed (SIG$sig)"
            fi
        fi
        if [ $victim -ge 2 ] && kill -0 "$logger_pid" 2>/dev/null; then
            kill -9 "$logger_pid" && logger_killed=1 && note "ventrix-logger killed (SIGKILL)"
        fi
    fi
    wait_for "$pid" 40
    note "downloads"
    check_run "$folder" "$status" "$cli_killed" "$logger_killed"
    rm -rf "$folder"
    if [ "$logger_killed" = 1 ]; then
        wait "$logger_pid" 2>/dev/null
        start_logger || break
        grep -q "replaced the stale entry" "$root/logger.out" && note "stale port map entry replaced"
    elif ! kill -0 "$logger_pid" 2>/dev/null; then
        problem "ventrix-logger ended by itself" "$(tail -1 "$root/logger.out")"
        start_logger || break
    fi
    # The port must be free again once the logger has seen the client go.
    device=$(readlink "$entry")
    for _ in $(seq 100); do exclusive "$device" || break; sleep 0.02; done
    exclusive "$device" && problem "port left exclusive" "$device"
done

# One more undisturbed download: it must succeed, and remove what kills left.
mkdir -p "$root/out/last"
"$cli" download COM1 --until-end --output-dir "$root/out/last" >/dev/null 2>"$root/out/last/err"
status=$?
run=last
check_run "$root/out/last" "$status" 0 0
[ "$status" -eq 0 ] || problem "the final download failed" "$(tail -1 "$root/out/last/err")"
kill "$logger_pid"
wait "$logger_pid" 2>/dev/null
[ -e "$entry" ] || [ -L "$entry" ] && problem "port map entry left after the logger stopped"

echo "soak: $downloads downloads in $(($(date +%s) - started)) s"
printf '%s\n' "${!count[@]}" | sort | while read -r key; do
    printf '  %-50s %d\n' "$key" "${count[$key]}"
done
