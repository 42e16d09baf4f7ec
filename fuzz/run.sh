#!/usr/bin/env bash
# Runs the decoder-and-writer fuzzer for a while, seeded with the golden logs
# and the hand-made IGC files.
#   fuzz/run.sh BUILD-DIR [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=${2:-30}
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$here"/../tests/flightlog/golden/*.log "$here"/../tests/flightlog/igc/*.igc "$corpus"/
"$build"/fuzz/fuzz_flightlog -max_total_time="$seconds" -max_len=10000 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 12
