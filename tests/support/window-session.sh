# Sourced by the shell tests that run the real ventrix under Xvfb: a folder
# of the run's own, its processes ended when the test ends, a port map in
# which every COMn but those named names nothing, Xvfb, the simulated logger
# and the window.
#
# session_begin NAME: makes $run, sets the EXIT trap and fail() ("NAME: FAIL:").
# map_missing_ports N...: COM1 to COM16 but the N given link to nothing.
# start_xvfb [ARGS...]: Xvfb on a free display (ARGS added), DISPLAY set.
# start_logger ARGS...: ventrix-logger ($logger) ARGS, its output in a file of
#     its own under $run; waits until it has entered its port.
# start_ventrix: $ventrix in $run/work, $app its process, $wid its focused window.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/logger.sh"

session_begin() {
    session_name=$1
    run=$(mktemp -d)
    pids=()
    trap session_end EXIT
    export XDG_CONFIG_HOME=$run/config
    mkdir -p "$XDG_CONFIG_HOME/ventrix/ports" "$run/work"
}

# Ended last started first: a window manager outlives the program it manages.
session_end() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$run"
}

fail() {
    echo "$session_name: FAIL: $*" >&2
    [ -s "$run/ventrix.out" ] && sed "s/^/ventrix: /" "$run/ventrix.out" >&2
    exit 1
}

map_missing_ports() {
    local n
    for n in $(seq 1 16); do
        case " $* " in *" $n "*) continue ;; esac
        ln -s "$run/none/COM$n" "$XDG_CONFIG_HOME/ventrix/ports/COM$n"
    done
}

start_xvfb() {
    Xvfb -displayfd 3 "$@" -screen 0 1024x768x24 -nolisten tcp 3>"$run/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.05; done
    [ -s "$run/display" ] || fail "Xvfb did not start"
    export DISPLAY=:$(head -1 "$run/display")
}

start_logger() {
    start_simulated_logger "$run/logger${#pids[@]}.out" "$logger" "$@" ||
        fail "ventrix-logger did not start"
    pids+=("$LOGGER_PID")
}

start_ventrix() {
    (cd "$run/work" && exec "$ventrix") >"$run/ventrix.out" 2>&1 &
    app=$!
    pids+=($app)
    wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ventrix$' | head -1) ||
        fail "the window did not appear"
    xdotool windowfocus --sync "$wid"
}
