#!/usr/bin/env bash
# Times "ventrix-cli book serve" over a book of 10,000 made-up flights of 100
# positions each (as bench/book_bench.sh makes them), asked by one client on
# one kept-alive connection:
#   - GET /api/flights (the whole list as JSON) and GET / (the season page):
#     requests per second, latency median and 99th percentile;
#   - the server's resident memory after the first request (the list) and
#     after 10,000 (the two above, then GET /api/flights/ID over the flights);
#     each of the server's worker threads keeps the heap its largest answer
#     took, so the second figure holds up to one list answer per thread.
#   bench/serve_bench.sh [build-dir] [requests-per-path]   (default: build 200)
# A Windows build's folder (build-win64) times ventrix-cli.exe under wine, on
# a book that the Linux build in ./build makes (the file is the same on both).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
requests=${2:-200}
server_command=()
if [ -f "$build/tools/cli/ventrix-cli.exe" ]; then
    server_command=(wine "$(realpath "$build/tools/cli/ventrix-cli.exe")")
    build=build
    export WINEDEBUG=-all
fi
cli=$build/tools/cli/ventrix-cli
[ -x "$cli" ] || { echo "serve_bench: $cli is not built" >&2; exit 2; }
cli=$(realpath "$cli")
server_command=("${server_command[@]:-$cli}")

work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
book=$work/flightbook.sqlite

mkdir -p "$work/captures"
awk -v folder="$work/captures" 'BEGIN {
    for (n = 0; n < 10000; n++) {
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
(cd "$work/captures" && ls | xargs "$cli" book add --book "$book" >/dev/null)

"${server_command[@]}" book serve --book "$book" >"$work/address" 2>"$work/errors" &
server=$!
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.05; done
[ -s "$work/address" ] || { cat "$work/errors" >&2; exit 1; }

python3 - "$(tr -d '\r' <"$work/address")" "$server" "$requests" <<'PYTHON'
import http.client, re, statistics, sys, time
address, pid, requests = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
port, token = re.match(r"http://127\.0\.0\.1:(\d+)/\?token=(\w+)", address).groups()
connection = http.client.HTTPConnection("127.0.0.1", int(port), timeout=60)
headers = {"Authorization": "Bearer " + token}

def get(path):
    connection.request("GET", path, headers=headers)
    answer = connection.getresponse()
    body = answer.read()
    assert answer.status == 200, (path, answer.status)
    return body

def rss_kib():
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])

get("/api/flights")
first = rss_kib()
for path, name in (("/api/flights", "GET /api/flights"), ("/", "GET / (season page)")):
    size = len(get(path))
    times = []
    start = time.perf_counter()
    for _ in range(requests):
        t = time.perf_counter()
        get(path)
        times.append(time.perf_counter() - t)
    total = time.perf_counter() - start
    times.sort()
    print(f"{name}, 10,000 flights, {size} bytes: {requests / total:.1f} requests/s, "
          f"median {statistics.median(times) * 1000:.1f} ms, "
          f"p99 {times[int(len(times) * 0.99) - 1] * 1000:.1f} ms ({requests} requests)")
done = 1 + 2 * requests
while done < 10000:
    get(f"/api/flights/{1 + done % 10000}")
    done += 1
print(f"server memory: {first} KiB after the first request, {rss_kib()} KiB after {done}")
PYTHON
