#!/usr/bin/env bash
# ventrix-cli holds nothing of the window framework: the download job it
# shares with the window knows no window, so no window class (CWnd) and no
# main-window lookup (AfxGetMainWnd) is linked into the command line.
# The program's own symbols are looked for too, so that a stripped or foreign
# file cannot pass for one without the window's.
# Usage: window-symbols.sh NM PROGRAM...
set -euo pipefail
nm=$1
shift
fail() { echo "window symbols: FAIL: $*" >&2; exit 1; }

for program in "$@"; do
    symbols=$("$nm" -C "$program") || fail "$nm could not read $program"
    grep -q 'ventrix::RunDownload' <<<"$symbols" || fail "$program names no ventrix::RunDownload"
    if window=$(grep -E 'AfxGetMainWnd|CWnd' <<<"$symbols"); then
        fail "$program holds $(wc -l <<<"$window") symbols of the window framework, among them:
$(head -n 10 <<<"$window")"
    fi
    echo "window symbols: ok: $program names neither AfxGetMainWnd nor CWnd"
done
