#!/usr/bin/env bash
# Times the flight book at several sizes side by side, with made-up flights of
# 100 positions each (about 2500 bytes, a sample flight's size), each of its
# own (its own header date and time and first position):
#   - "book add" of 500 raw captures in one command: flights per second;
#   - per size: "show", "add" of one file and "remove" of one flight (a
#     command on one flight should take about as long at any size), "list",
#     "export --all" (csv), "report" with its peak memory, and "check";
#   - the book's size per flight;
#   - IGC files beside the logger's captures: "book add" of a ten-hour file
#     at a fix a second (36,000 fixes) into a new book and into the book of
#     500 captures, "show" and the GPX export of it, and "list" and "stats"
#     of a book of 10,000 IGC flights (an hour at a fix every 10 s each);
#   - at 10,000 flights, with sites (found at add) and two gliders (set by
#     "book edit"): "book stats" by year, site and glider, a filtered
#     "book list", and "book report".
# The first 500 flights are added by "book add"; the larger books are that
# book with its rows copied under other headers, which is much faster.
#   bench/book_bench.sh [build-dir] [sizes...]
#   (default: build 500 10000 100000; takes several minutes and about 1 GB of
#   temporary files at 100,000 flights)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(500 10000 100000)
cli=$build/tools/cli/ventrix-cli
[ -x "$cli" ] || { echo "book_bench: $cli is not built" >&2; exit 2; }
cli=$(realpath "$cli")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book=$work/flightbook.sqlite

# Captures first to first+count-1 in folder: "<", a header whose date and time
# step through the years, 100 point lines of a climb and a glide, the end line.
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

# Grows the book to count flights by copying its first 500 rows (as many as
# there are, the copies among them once made) under headers
# of their own ("c" and the copy's number), as the book holds them.
grow_book() {
    python3 - "$book" "$1" <<'PY'
import sqlite3, sys
book, count = sys.argv[1], int(sys.argv[2])
db = sqlite3.connect(book)
have = db.execute("SELECT count(*) FROM flight").fetchone()[0]
columns = [row[1] for row in db.execute("PRAGMA table_info(flight)") if row[1] != "id"]
copied = ", ".join(columns)
chosen = ", ".join("?1 || substr(header, 1, 10)" if c == "header" else c for c in columns)
with db:
    while have < count:
        n = min(500, count - have)
        added = db.execute(f"INSERT INTO flight ({copied}) SELECT {chosen.replace('?1', repr('c' + str(have)))}"
                           f" FROM flight WHERE id <= {n}").rowcount
        have += added
db.close()
PY
}

seconds() {  # runs the command, prints its wall time in seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

timed_peak() {  # runs the command, prints its wall time in seconds and its peak memory in MB
    python3 -c '
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print("%.3f %.1f" % (time.monotonic() - start, peak))' "$@"
}

make_captures "$work/first" 0 500
make_captures "$work/one" 900000 1
t=$(seconds "$cli" book add --book "$book" "$work"/first/*.raw)
awk -v t="$t" 'BEGIN { printf "book add, 500 raw captures: %.2f s, %.0f flights/s\n\n", t, 500 / t }'

# The season's commands over the book as it stands, with two gliders on it.
season_figures() {
    local ids half
    # The ids the book holds: the one flight added and removed at each size left a gap.
    mapfile -t ids < <("$cli" book list --json --book "$book" | grep -o '"id":[0-9]*' | cut -d: -f2)
    half=$((${#ids[@]} / 2))
    "$cli" book edit --book "$book" "${ids[@]:0:half}" --glider "Rush 5" >/dev/null
    "$cli" book edit --book "$book" "${ids[@]:half}" --glider Zeno >/dev/null
    season+=("sites: $("$cli" book sites --book "$book" | tail -n +2 | wc -l)")
    for by in year site glider; do
        season+=("book stats --by $by: $(seconds "$cli" book stats --by $by --book "$book") s")
    done
    season+=("book list --glider Zeno --year 2050: \
$(seconds "$cli" book list --glider Zeno --year 2050 --book "$book") s")
    season+=("book report: $(seconds "$cli" book report --book "$book" --output "$work/season.html") s")
}

# IGC flights, timed beside the logger's; book stands for the IGC book meanwhile.
igc_figures() {
    local generate=$build/tests/support/generate_igc logger_book=$book t
    [ -x "$generate" ] || { igc+=("generate_igc is not built: no IGC figures"); return; }
    "$generate" 10 1 "$work/long.igc" >/dev/null
    "$generate" 1 10 "$work/hour.igc" >/dev/null
    for run in 1 2 3; do
        rm -f "$work/igc$run.sqlite"
        "$cli" book add --book "$work/igc$run.sqlite" "$work/one/900000.raw" >/dev/null
        t=$(seconds "$cli" book add --book "$work/igc$run.sqlite" "$work/long.igc")
        igc+=("book add of 36,000 fixes (run $run, a book of one flight): $t s")
    done
    igc+=("book add of 36,000 fixes into the book of 500: \
$(seconds "$cli" book add --book "$book" "$work/long.igc") s")
    local id
    id=$("$cli" book list --json --book "$book" | grep -o '"id":[0-9]*,"header":"[^"]*","source":"igc"' |
        cut -d, -f1 | cut -d: -f2)
    igc+=("book show of it: $(seconds "$cli" book show "$id" --book "$book") s")
    rm -rf "$work/export" && mkdir "$work/export"
    igc+=("book export --format gpx of it: \
$(seconds "$cli" book export "$id" --format gpx --output-dir "$work/export" --book "$book") s, \
$(du -k "$work"/export/*.gpx | cut -f1) kB")
    rm -rf "$work/export"
    "$cli" book remove "$id" --book "$book" >/dev/null
    book=$work/igcbook.sqlite
    "$cli" book add --book "$book" "$work/hour.igc" >/dev/null
    grow_book 10000
    igc+=("10,000 IGC flights: book list $(seconds "$cli" book list --book "$book") s, \
book stats $(seconds "$cli" book stats --book "$book") s, \
book list --json $(seconds "$cli" book list --json --book "$book") s")
    rm -f "$book"
    book=$logger_book
}

igc=()
igc_figures

rows=()
season=()
for size in "${sizes[@]}"; do
    grow_book "$size"
    show=$(seconds "$cli" book show 250 --book "$book")
    add=$(seconds "$cli" book add --book "$book" "$work/one/900000.raw")
    last=$("$cli" book list --json --book "$book" | grep -o '"id":[0-9]*' | tail -1 | cut -d: -f2)
    remove=$(seconds "$cli" book remove "$last" --book "$book")
    list=$(seconds "$cli" book list --book "$book")
    rm -rf "$work/export" && mkdir "$work/export"
    export=$(seconds "$cli" book export --all --format csv --output-dir "$work/export" --book "$book")
    rm -rf "$work/export"
    read -r report report_mb < <(timed_peak "$cli" book report --book "$book" --output "$work/report.html")
    check=$(seconds "$cli" book check --book "$book")
    bytes=$(stat -c %s "$book")
    rows+=("$(printf '%9d %7s %7s %7s %7s %8s %8s %10s %7s %9d' "$size" "$show" "$add" "$remove" \
        "$list" "$export" "$report" "$report_mb" "$check" $((bytes / size)))")
    [ "$size" -ne 10000 ] || season_figures
done

echo "seconds per command (report also its peak memory in MB), by flights in the book:"
printf '%9s %7s %7s %7s %7s %8s %8s %10s %7s %9s\n' flights show add remove list \
    export report report-MB check bytes/fl
printf '%s\n' "${rows[@]}"
echo
echo "IGC files:"
printf '%s\n' "${igc[@]}"
if [ ${#season[@]} -gt 0 ]; then
    echo
    echo "with sites and gliders, 10,000 flights:"
    printf '%s\n' "${season[@]}"
fi
