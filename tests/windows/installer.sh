#!/usr/bin/env bash
# The NSIS installer under wine: its own manifest (common controls 6, DPI
# awareness per monitor, Windows 7 to 11), read back as the programs' are;
# a silent install (/S) puts the three programs, the
# read-me and the uninstaller into Program Files, Start menu entries for the
# window, the flight book and a command prompt, and the uninstall entry's
# values; the installed programs start (ventrix-cli.exe says its version; the
# window, started from its Start menu entry, downloads into the user's
# Documents on Enter; the flight book's entry serves the book without a
# console and opens its page, once however often it is started); the
# silent uninstall removes all it installed and leaves the user's KML files,
# in Documents and in the program folder.
# The pages, read from their windows by wine-probe.exe: the installer's
# welcome page has Ventrix's branding line and its own picture, the
# uninstaller's finish page says where each user's flight book stays, and no
# folder of the uninstaller's stays in %TEMP%. Each Start menu entry has its
# description.
# Usage: installer.sh SETUP_EXE EXPECTED_VERSION LOGGER EXPECTED_KML PROBE_EXE PAGE_BMP
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
setup=$1 version=$2 logger=$3 expected=$4 probe=$5 page_bitmap=$6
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

manifest=$(strings -n 8 "$setup")
for want in 'name="Microsoft.Windows.Common-Controls"' 'version="6.0.0.0"' '>true</dpiAware>' \
    '>PerMonitorV2,System</dpiAwareness>' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' \
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    grep -qF "$want" <<<"$manifest" || fail "the installer's manifest lacks $want"
done
echo "windows installer: its manifest asks for common controls 6, per-monitor DPI, Windows 7 to 11"

"$WINE" "$setup" /S
wineserver -w
for file in ventrix.exe ventrix-cli.exe ventrix-book.exe README.txt Uninstall.exe; do
    [ -f "$install_dir/$file" ] || fail "$file not installed in $install_dir"
done
[ -f "$start_menu/Ventrix.lnk" ] || fail "no Start menu entry in $start_menu"
echo "windows installer: installed $(ls "$install_dir" | tr '\n' ' ')"

# The entries start in the user's Documents; the prompt's has the programs on
# its PATH. A .lnk holds its texts in UTF-16.
lnk_texts() { strings -el "$start_menu/$1"; }
for entry in Ventrix.lnk "Ventrix command prompt.lnk"; do
    lnk_texts "$entry" | grep -qx '%USERPROFILE%\\Documents' ||
        fail "$entry does not start in Documents: $(lnk_texts "$entry" | tr '\n' '|')"
done
lnk_texts "Ventrix command prompt.lnk" | grep -qF 'PATH=C:\Program Files\Ventrix;%PATH%' ||
    fail "the command prompt's PATH lacks the programs"

# Explorer shows an entry's description as its tooltip.
for entry in "Ventrix.lnk|Downloads the flight from the logger" \
    "Ventrix Flight Book.lnk|Your flights in the browser" \
    "Ventrix command prompt.lnk|A command prompt in Documents" \
    "Uninstall Ventrix.lnk|each user's flight book and KML files stay"; do
    lnk_texts "${entry%%|*}" | grep -qF "${entry#*|}" ||
        fail "${entry%%|*} lacks its description: $(lnk_texts "${entry%%|*}" | tr '\n' '|')"
done

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ventrix'
"$WINE" reg query "$uninstall_key" 2>/dev/null | tr -d '\r' >"$run/uninstall-key"
for value in "Publisher +REG_SZ +Ventrix" "DisplayVersion +REG_SZ +$version" \
    "EstimatedSize +REG_DWORD +0x0*[1-9a-f][0-9a-f]*" \
    'DisplayIcon +REG_SZ +C:\\Program Files\\Ventrix\\ventrix.exe,0'; do
    grep -qE "^ +$value\$" "$run/uninstall-key" ||
        { cat "$run/uninstall-key"; fail "the uninstall entry lacks $value"; }
done
echo "windows installer: Start menu entries start in Documents; uninstall entry complete"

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

# page_texts TITLE NAME: the texts of the window TITLE, in $run/NAME.txt.
page_texts() {
    "$WINE" "$probe" window "$1" "C:\\$2.txt" >"$run/probe.out" 2>&1 ||
        { cat "$run/probe.out"; fail "no window \"$1\""; }
    tr -d '\r' <"$drive_c/$2.txt" >"$run/$2.txt"
    rm -f "$drive_c/$2.txt"
}
click() { "$WINE" "$probe" click "$1" "$2" >/dev/null 2>&1 || fail "no button \"$2\" on \"$1\""; }

# The installer's welcome page: Ventrix's line under it, and its own picture
# (164 by 314 pixels, made from the icon) where NSIS shows its stock one: the
# page's bitmap has the pixels of the build's file, as wine-probe hashes them.
picture=$(python3 - "$page_bitmap" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack("<I", data[10:14])
width, height = struct.unpack("<ii", data[18:26])
h = 2166136261
for byte in data[offset:]:
    h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
print(f"[bitmap {width}x{height} {h:08x}]")
PY
)
"$WINE" "$setup" >/dev/null 2>&1 &
pids+=($!)
# The page is a dialog of its own inside the window, made and drawn after it.
for _ in $(seq 30); do
    page_texts "Ventrix $version Setup" welcome
    grep -qF "$picture" "$run/welcome.txt" && break
    sleep 0.5
done
for want in "Ventrix $version for Windows" "Ventrix $version" "$picture" \
    "Ventrix downloads the track of a flight"; do
    grep -qF "$want" "$run/welcome.txt" || { cat "$run/welcome.txt"; fail "the welcome page lacks $want"; }
done
! grep -qi "nullsoft" "$run/welcome.txt" || { cat "$run/welcome.txt"; fail "the page names Nullsoft"; }
click "Ventrix $version Setup" Cancel
wineserver -w
echo "windows installer: its pages carry Ventrix's line and picture"

# The prefix's Documents is a link to the Linux home; a folder of its own here.
documents="$drive_c/users/$(whoami)/Documents"
rm -f "$documents"
mkdir -p "$documents"
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports"
forget_com_ports
start_logger_as COM1 "$run/logger.out" "$logger" --full-speed --pad || fail "logger on COM1"
pids+=("$LOGGER_PID")
(cd "$run" && exec "$WINE" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Ventrix\Ventrix.lnk') \
    >/dev/null 2>&1 &
pids+=($!)
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ventrix$' | head -1) ||
    fail "the installed program's window did not appear"
xdotool windowfocus --sync "$wid"
xdotool key Return
kml=$documents/$(basename "$expected")
for _ in $(seq 600); do [ -f "$kml" ] && break; sleep 0.1; done
[ -f "$kml" ] || fail "no KML file in Documents after 60 s (in $run: $(ls "$run"))"
cmp "$kml" "$expected" || fail "the KML file in Documents differs from $expected"
xdotool windowfocus --sync "$wid"
xdotool key Escape
wineserver -w
echo "windows installer: the installed programs start; the Start menu's window saves into Documents"

# The flight book's entry: ventrix-book.exe, a program of the Windows
# subsystem (2 in its PE header, a console program is 3), serves the book in
# %LOCALAPPDATA%\Ventrix and opens its page through the shell, which wine
# hands to xdg-open (here a script that notes what it was given); a second
# start opens the running server's page and ends.
lnk_texts "Ventrix Flight Book.lnk" | grep -qF 'C:\Program Files\Ventrix\ventrix-book.exe' ||
    fail "the Flight Book entry does not start ventrix-book.exe: $(lnk_texts "Ventrix Flight Book.lnk" | tr '\n' '|')"
subsystem=$(python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
print(struct.unpack_from("<H", data, struct.unpack_from("<I", data, 0x3C)[0] + 0x5C)[0])' \
    "$install_dir/ventrix-book.exe")
[ "$subsystem" = 2 ] || fail "ventrix-book.exe is of subsystem $subsystem, not the Windows GUI's 2"
# Every Windows opens .html files with its browser; this prefix was made
# without wine's HTML engine, which is what registers the extension.
"$WINE" reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1
mkdir -p "$run/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$run/opened" >"$run/bin/xdg-open"
chmod +x "$run/bin/xdg-open"
address_file="$drive_c/users/$(whoami)/AppData/Local/Ventrix/flightbook.sqlite.serve"
rm -f "$address_file"
(cd "$run" && PATH="$run/bin:$PATH" exec "$WINE" start \
    'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Ventrix\Ventrix Flight Book.lnk') \
    >/dev/null 2>&1 &
for _ in $(seq 300); do [ -s "$run/opened" ] && [ -s "$address_file" ] && break; sleep 0.1; done
[ -s "$address_file" ] || fail "the Flight Book entry left no address in $address_file"
# The address is the file's first line; the server's process id follows.
address=$(head -n 1 "$address_file" | tr -d '\r\n')
port=$(sed -n 's|^http://127\.0\.0\.1:\([0-9]*\)/?token=[0-9a-f]*$|\1|p' <<<"$address")
token=${address##*=}
[ -n "$port" ] || fail "the address file holds \"$address\""
grep -q "ventrix-book-$port\.html\$" "$run/opened" ||
    fail "the browser was not sent to the server's page: $(cat "$run/opened" 2>/dev/null)"
status=$(curl -s -o /dev/null -w '%{http_code}' -H "Authorization: Bearer $token" \
    "http://127.0.0.1:$port/api/flights")
[ "$status" = 200 ] || fail "the served book answered $status"
PATH="$run/bin:$PATH" "$WINE" "$install_dir/ventrix-book.exe" || fail "a second start failed"
for _ in $(seq 100); do [ "$(wc -l <"$run/opened")" -ge 2 ] && break; sleep 0.1; done
[ "$(wc -l <"$run/opened")" = 2 ] && [ "$(uniq "$run/opened" | wc -l)" = 1 ] ||
    fail "a second start did not open the running server's page: $(cat "$run/opened")"
curl -s -o /dev/null -X POST -H "Authorization: Bearer $token" -H 'Content-Length: 0' \
    "http://127.0.0.1:$port/api/stop"
for _ in $(seq 100); do [ -e "$address_file" ] || break; sleep 0.1; done
[ ! -e "$address_file" ] || fail "the server did not end after Stop"
wineserver -w
echo "windows installer: the Flight Book entry serves the book without a console and opens its page once"

# A file of the user's in the program folder (where the window wrote before
# its entry started in Documents) stays, and keeps its folder.
echo "a user's own file" >"$install_dir/1435150608.kml"
# The uninstaller by its pages: its finish page says that the flight books
# stay; the copy it ran from in %TEMP% is gone once it has ended.
temp="$drive_c/users/$(whoami)/AppData/Local/Temp"
"$WINE" "$install_dir/Uninstall.exe" >/dev/null 2>&1 &
click "Ventrix $version Uninstall" "&Uninstall"
for _ in $(seq 30); do
    page_texts "Ventrix $version Uninstall" finish
    grep -qF "Ventrix is removed" "$run/finish.txt" && grep -qF "$picture" "$run/finish.txt" && break
    sleep 0.5
done
grep -qF "Each user's flight book stays in %LOCALAPPDATA%\Ventrix\flightbook.sqlite" \
    "$run/finish.txt" || { cat "$run/finish.txt"; fail "the finish page does not say the book stays"; }
grep -qF "$picture" "$run/finish.txt" || { cat "$run/finish.txt"; fail "not Ventrix's picture"; }
click "Ventrix $version Uninstall" "&Finish"
wineserver -w
for _ in $(seq 100); do compgen -G "$temp/~nsu*" >/dev/null || break; sleep 0.1; done
! compgen -G "$temp/~nsu*" >/dev/null || fail "left in %TEMP%: $(ls -d "$temp"/~nsu*)"
echo "windows installer: the uninstaller's finish page says the book stays; nothing left in %TEMP%"
[ "$(ls "$install_dir")" = 1435150608.kml ] || fail "left behind or removed: $(ls "$install_dir")"
rm -r "$install_dir"
[ ! -e "$start_menu" ] || fail "Start menu entry left behind"
[ -f "$kml" ] || fail "the uninstaller removed the user's $kml"
echo "windows installer: uninstalled; the user's KML file stays"
