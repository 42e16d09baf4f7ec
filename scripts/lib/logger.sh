# Sourced by the scripts that run against the simulated logger.
#
# start_simulated_logger OUT LOGGER [ARGS...]: starts LOGGER ARGS in the
# background with its output in OUT and waits until it has entered its port in
# the port map. Sets LOGGER_PID. When it does not start, shows OUT on standard
# error, stops it and returns 1.
start_simulated_logger() {
    local out=$1 logger=$2
    shift 2
    "$logger" "$@" >"$out" 2>&1 &
    LOGGER_PID=$!
    for _ in $(seq 100); do
        grep -q "^COM[0-9]* is " "$out" 2>/dev/null && return 0
        sleep 0.05
    done
    cat "$out" >&2
    kill "$LOGGER_PID" 2>/dev/null || true
    return 1
}
