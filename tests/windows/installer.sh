#!/usr/bin/env bash
# The NSIS installer under wine: a silent install (/S) puts both programs, the
# read-me and the uninstaller into Program Files and a Start menu entry beside
# them; the installed programs start (ventrix-cli.exe says its version, the
# window of ventrix.exe appears in Xvfb); the silent uninstall removes it all.
# Usage: installer.sh SETUP_EXE EXPECTED_VERSION
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
setup=$1 version=$2
run=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    rm -rf "$run"
}
trap cleanup EXIT
fail() { echo "windows installer: FAIL: $*" >&2; exit 1; }

drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/Ventrix"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ventrix"

"$WINE" "$setup" /S
wineserver -w
for file in ventrix.exe ventrix-cli.exe README.txt Uninstall.exe; do
    [ -f "$install_dir/$file" ] || fail "$file not installed in $install_dir"
done
[ -f "$start_menu/Ventrix.lnk" ] || fail "no Start menu entry in $start_menu"
echo "windows installer: installed $(ls "$install_dir" | tr '\n' ' ')"

out=$("$WINE" "$install_dir/ventrix-cli.exe" --version | tr -d '\r')
[ "$out" = "ventrix-cli $version" ] || fail "installed ventrix-cli says \"$out\""
# Until its wine session ends, a program started now would join it, and that
# session began without a display: its windows would never reach Xvfb.
wineserver -w

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$run/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.05; done
[ -s "$run/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$run/display")
(cd "$run" && exec "$WINE" "$install_dir/ventrix.exe") >/dev/null 2>&1 &
pids+=($!)
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ventrix$' | head -1) ||
    fail "the installed program's window did not appear"
xdotool windowfocus --sync "$wid"
xdotool key Escape
wineserver -w
echo "windows installer: the installed programs start"

"$WINE" "$install_dir/Uninstall.exe" /S
wineserver -w
[ ! -e "$install_dir" ] || fail "left behind: $(ls "$install_dir")"
[ ! -e "$start_menu" ] || fail "Start menu entry left behind"
echo "windows installer: uninstalled"
