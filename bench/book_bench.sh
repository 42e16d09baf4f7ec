#!/usr/bin/env bash
# Times the flight book with made-up flights of 100 positions each (about
# 2500 bytes, a sample flight's size), each of its own (its own header date and
# first position):
#   - "book add" of 1,000 raw captures in one command: flights per second;
#   - "book list" and "book list --json" over 10,000 flights;
#   - "book report" over 1,000 flights, time and size, where the command exists;
#   - the book's size per flight;
#   - with sites (found at add) and gliders (set by "book edit") on the
#     10,000 flights: "book stats" by year, site and glider, a filtered
#     "book list", and "book report" over all of them.
#   bench/book_bench.sh [build-dir]      (default: build; takes about a minute)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/tools/cli/ventrix-cli
[ -x "$cli" ] || { echo "book_bench: $cli is not built" >&2; exit 2; }
cli=$(realpath "$cli")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book=$work/flightbook.sqlite

# Captures first to count-1 in folder: "<", a header whose date and time step
# through the years, 100 point lines of a climb and a glide, the end line.
make_captures() {
    local folder=$1 first=$2 count=$3
    mkdir -p "$folder"
    awk -v folder="$folder" -v first="$first" -v count="$count" 'BEGIN {
        for (n = first; n < first + count; n++) {
            file = sprintf("%s/%06d.raw", folder, n)
            printf "<\n%02d%02d%02d%02d%02d\n", 8 + n % 10, n % 60, 1 + n % 28,
                1 + int(n / 28) % 12, 8 + int(n / 336) % 90 > file
            for (i = 0; i < 100; i++) {
                printf "%.6f,%.6f,%d\n", 8 + n / 100000 + i * 0.001, 46.9 + i * 0.0005,
                    1400 + (i < 40 ? i * 25 : 1000 - (i - 40) * 15) > file
            }
            printf ">\n" > file
            close(file)
        }
    }'
}

seconds() {  # runs the command, prints its wall time in seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

make_captures "$work/first" 0 1000
t=$(seconds "$cli" book add --book "$book" "$work"/first/*.raw)
awk -v t="$t" 'BEGIN { printf "book add, 1,000 raw captures: %.2f s, %.0f flights/s\n", t, 1000 / t }'
size=$(stat -c %s "$book")
echo "book of 1,000 flights: $size bytes, $((size / 1000)) bytes per flight"

if "$cli" book report --help >/dev/null 2>&1; then
    t=$(seconds "$cli" book report --book "$book" --output "$work/report.html")
    echo "book report, 1,000 flights: $t s, $(stat -c %s "$work/report.html") bytes"
else
    echo "book report: not in this build"
fi

make_captures "$work/more" 1000 9000
"$cli" book add --book "$book" "$work"/more/*.raw >/dev/null
for options in "" "--json"; do
    t=$(seconds "$cli" book list $options --book "$book")
    echo "book list $options over 10,000 flights: $t s"
done
size=$(stat -c %s "$book")
echo "book of 10,000 flights: $size bytes, $((size / 10000)) bytes per flight"

if "$cli" book stats --help >/dev/null 2>&1; then
    # Two gliders, half the flights each; the sites are those the adds found.
    "$cli" book edit --book "$book" $(seq 1 5000) --glider "Rush 5" >/dev/null
    "$cli" book edit --book "$book" $(seq 5001 10000) --glider Zeno >/dev/null
    echo "sites: $("$cli" book sites --book "$book" | tail -n +2 | wc -l)"
    for by in year site glider; do
        t=$(seconds "$cli" book stats --by $by --book "$book")
        echo "book stats --by $by over 10,000 flights: $t s"
    done
    t=$(seconds "$cli" book list --glider Zeno --year 2050 --book "$book")
    echo "book list --glider Zeno --year 2050 over 10,000 flights: $t s"
    t=$(seconds "$cli" book report --book "$book" --output "$work/report-10000.html")
    echo "book report, 10,000 flights: $t s, $(stat -c %s "$work/report-10000.html") bytes"
else
    echo "book stats: not in this build"
fi
