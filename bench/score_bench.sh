#!/usr/bin/env bash
# Times the cross-country scorer on made-up flights (bench/score_once): one
# row per shape and number of fixes, with the time ScoreFlight took, the
# process's peak memory, the score, and whether it is the best route or, the
# time limit reached, a lower bound with the most the flight could score.
#   bench/score_bench.sh [build-dir [rules [time-limit-ms [fixes...]]]]
#   (default: build xcontest 10000 1000 10000 40000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rules=${2:-xcontest}
limit=${3:-10000}
shift $(($# < 3 ? $# : 3))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 40000)
once=$build/bench/score_once
[ -x "$once" ] || { echo "score_bench: $once is not built" >&2; exit 2; }

echo "score_bench: $rules rules, time limit $limit ms"
printf '%-15s %7s  %s\n' shape fixes "time, peak memory, score"
for shape in triangle out-and-return straight thermalling; do
    for count in "${counts[@]}"; do
        printf '%-15s %7s  %s\n' "$shape" "$count" "$("$once" "$shape" "$count" "$rules" "$limit")"
    done
done
