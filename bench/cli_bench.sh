#!/usr/bin/env bash
# Times "ventrix-cli download --until-end" against ventrix-logger at the real
# line speed of 115200 bit/s, with a log that fills the job's whole 10000-byte
# receive buffer and ends with its end line, and compares it with
#   - the time the line needs to carry the log: 10000 x 10 bits / 115200 bit/s
#     = 0.868 s (8 data bits, a start and a stop bit per byte);
#   - the default download, which makes all 101 reads. With a full log these
#     reads are busy almost to the end, so it takes about 2 s; the default is
#     slow when the log is short and the reads after it wait out their 1.1 s
#     each, so the same pair is timed with the sample flight (2496 bytes) too
#     (there the default takes about 85 s, up to the protocol's 111.27 s).
# Each pair of downloads must write the same KML file.
#   bench/cli_bench.sh [build-dir]      (default: build; takes about 90 s)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/logger.sh
build=${1:-build}
logger=$build/tools/logger/ventrix-logger
cli=$build/tools/cli/ventrix-cli
for program in "$logger" "$cli"; do
    [ -x "$program" ] || { echo "cli_bench: $program is not built" >&2; exit 2; }
done
cli=$(realpath "$cli")

work=$(mktemp -d)
logger_pid=
cleanup() {
    [ -n "$logger_pid" ] && kill -TERM "$logger_pid" 2>/dev/null && wait "$logger_pid" || true
    rm -rf "$work"
}
trap cleanup EXIT
# A port map of its own, so that the benchmark never takes a real port.
export XDG_CONFIG_HOME=$work/config

# "<", the header line, 100 point lines padded with blanks to fill the buffer,
# and the end line as the last two of the 10000 bytes.
awk 'BEGIN {
    head = "<\n1435150608\n"; printf "%s", head
    body = 10000 - length(head) - 2; size = int(body / 100); spare = body - size * 100
    for (i = 0; i < 100; i++) {
        line = sprintf("11.%06d,47.%06d,%d", 372410 + 37 * i, 215830 - 29 * i, 1200 + (i * 37) % 500)
        n = size + (spare > 0 ? 1 : 0); if (spare > 0) spare--
        while (length(line) < n - 1) line = line " "
        printf "%s\n", line
    }
    printf ">\n"
}' >"$work/full.log"
bytes=$(wc -c <"$work/full.log")
[ "$bytes" -eq 10000 ] || { echo "cli_bench: the log has $bytes bytes, not 10000" >&2; exit 1; }

now() { date +%s.%N; }
seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.3f", e - s }'; }

# Serves the log $1 on COM1 at line speed until stop_logger.
start_logger() {
    start_simulated_logger "$work/logger.out" "$logger" --port COM1 --log "$1" || exit 1
    logger_pid=$LOGGER_PID
}
stop_logger() {
    kill -TERM "$logger_pid"
    wait "$logger_pid" || true
    logger_pid=
}

# One download into $work/<name>/; prints its seconds. Stops the bench when no file was written.
timed_download() {
    local name=$1 start end
    shift
    mkdir -p "$work/$name"
    start=$(now)
    (cd "$work/$name" && "$cli" download COM1 "$@" >"$work/$name.out" 2>"$work/$name.err") || {
        cat "$work/$name.err" >&2
        echo "cli_bench: the $name download wrote no file" >&2
        exit 1
    }
    end=$(now)
    seconds "$start" "$end"
}

transfer() { grep 'transfer done' "$work/$1.err" | cut -d: -f3- | sed 's/; port closed//'; }

same_file() {
    local file
    file=$(sed -n 's/^wrote \(.*\) ([0-9]* points)$/\1/p' "$work/$1.out")
    cmp -s "$work/$1/$file" "$work/$2/$file" || {
        echo "FAIL: $file differs between the $1 and the $2 download" >&2
        exit 1
    }
    echo "kml                          $file, byte for byte the same from both"
}

# Both downloads of the log $2 (rows named $1), against the time the line needs to carry it.
compare_downloads() {
    local name=$1 log=$2 bytes until_end default line
    bytes=$(wc -c <"$log")
    start_logger "$log"
    until_end=$(timed_download "$name-until-end" --until-end)
    default=$(timed_download "$name-default")
    stop_logger
    same_file "$name-until-end" "$name-default"
    line=$(awk -v n="$bytes" 'BEGIN { printf "%.3f", n * 10 / 115200 }')
    echo "download --until-end         ${until_end} s  ($(transfer "$name-until-end"))"
    echo "download (default)           ${default} s  ($(transfer "$name-default"))"
    echo "line time of the log         ${line} s  (${bytes} x 10 / 115200)"
    awk -v u="$until_end" -v l="$line" -v d="$default" 'BEGIN {
        printf "until-end / line time        %.2f\n", u / l
        printf "until-end / default          %.4f  (%.0f times faster)\n", u / d, d / u
    }'
}

echo "cli_bench: ventrix-cli download from ventrix-logger at 115200 bit/s (about 90 s)"
echo
echo "a full 10000-byte log"
compare_downloads full "$work/full.log"
echo
sample=tools/logger/sample-flight.log
echo "the $(wc -c <"$sample")-byte sample flight"
compare_downloads short "$sample"
