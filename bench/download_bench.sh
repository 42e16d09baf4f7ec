#!/usr/bin/env bash
# Times one whole download from ventrix-logger at the real line speed of
# 115200 bit/s, headless (bench/download_once), with the built-in sample
# flight, whose 2496 bytes are complete after 25 of the job's 101 reads.
# Reports the wall time against the longest the protocol allows for the
# transfer, 0.17 s + 101 x 1.1 s = 111.27 s (the remaining reads each wait
# their full 1.1 s, so it takes most of that), and the CPU time (user + sys)
# of the job and of the logger: both must stay tiny, or something busy-waits.
# When ventrix-cli is built, the KML file is also compared with the one that
# decoding the sample flight directly gives.
#   bench/download_bench.sh [build-dir]      (default: build; takes about 90 s)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/logger.sh
build=${1:-build}
logger=$build/tools/logger/ventrix-logger
once=$build/bench/download_once
cli=$build/tools/cli/ventrix-cli
for program in "$logger" "$once"; do
    [ -x "$program" ] || { echo "download_bench: $program is not built" >&2; exit 2; }
done

work=$(mktemp -d)
logger_pid=
cleanup() {
    [ -n "$logger_pid" ] && kill -TERM "$logger_pid" 2>/dev/null && wait "$logger_pid" || true
    rm -rf "$work"
}
trap cleanup EXIT
# A port map of its own, so that the benchmark never takes a real COM1.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$work/kml" "$work/direct"

start_simulated_logger "$work/logger.out" "$logger" --port COM1 || exit 1
logger_pid=$LOGGER_PID

echo "download_bench: one download from ventrix-logger at 115200 bit/s (about 90 s)"
status=0
/usr/bin/time -f "%e %U %S" -o "$work/time" "$once" COM1 "$work/kml" >"$work/once.out" || status=$?
read -r wall user sys <"$work/time"

# The logger's CPU so far: fields 14 and 15 of /proc/PID/stat, in clock ticks.
read -r -a stat <"/proc/$logger_pid/stat"
ticks=$(getconf CLK_TCK)
logger_cpu=$(awk -v u="${stat[13]}" -v s="${stat[14]}" -v t="$ticks" 'BEGIN{printf "%.2f", (u+s)/t}')
kill -TERM "$logger_pid"
wait "$logger_pid" || true
logger_pid=

value() { awk -v k="$1" '$1 == k {print $2}' "$work/once.out"; }
bound=111.27
job_cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN{printf "%.2f", u+s}')
echo "outcome            $(value outcome) ($(value points) points, $(value stored) bytes stored," \
    "$(value transfer_reads) transfer reads)"
echo "progress           $(grep '^progress_positions' "$work/once.out" | cut -d' ' -f2-)"
echo "wall time          ${wall} s (bound ${bound} s: $(awk -v w="$wall" -v b="$bound" \
    'BEGIN{print (w <= b ? "within" : "OVER")}'))"
echo "job CPU time       ${job_cpu} s (user ${user} s, sys ${sys} s;" \
    "$(awk -v c="$job_cpu" -v w="$wall" 'BEGIN{printf "%.2f", 100*c/w}') % of the wall time)"
echo "logger CPU time    ${logger_cpu} s"

verdict=0
[ "$status" -eq 0 ] || { echo "FAIL: the download wrote no file" >&2; verdict=1; }
awk -v w="$wall" -v b="$bound" 'BEGIN{exit !(w <= b)}' || { echo "FAIL: over the bound" >&2; verdict=1; }
# A busy-waiting read loop would burn whole seconds of CPU; a second is already far too much.
awk -v c="$job_cpu" 'BEGIN{exit !(c < 1.0)}' || { echo "FAIL: the job busy-waits" >&2; verdict=1; }
awk -v c="$logger_cpu" 'BEGIN{exit !(c < 1.0)}' || { echo "FAIL: the logger busy-waits" >&2; verdict=1; }

if [ -x "$cli" ] && [ "$status" -eq 0 ]; then
    "$cli" convert tools/logger/sample-flight.log --output-dir "$work/direct" >/dev/null 2>&1 || true
    file=$(value file)
    if cmp -s "$work/kml/$file" "$work/direct/$file"; then
        echo "kml                $file, the same as decoding the sample flight directly"
    else
        echo "FAIL: $file differs from decoding the sample flight directly" >&2
        verdict=1
    fi
fi
exit "$verdict"
