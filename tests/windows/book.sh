#!/usr/bin/env bash
# ventrix-cli.exe's flight book under wine, on the SQLite the Windows build
# makes from Debian's source:
#   1. book add of a raw capture: added as 1; the same file again: already there;
#   2. book list --json: one flight with the log's header, start, points and
#      Launch, Land and High-point, read by a JSON parser;
#   3. book export: the KML file byte for byte the Linux build's document of
#      the same log (its golden), and the GPX and CSV files the same way; the
#      paths it prints have single backslashes, however the folder is typed;
#   4. two processes started together both add their flight, and the book they
#      leave is whole as the Linux SQLite (Python's) reads it;
#   5. $VENTRIX_BOOK and --book under Flüge 2024: the book is made there,
#      under that name on the disk; the default book is made in
#      %LOCALAPPDATA%\Ventrix, which book --help names.
# Usage: book.sh CLI_EXE GOLDEN_DIR
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
cli=$1 golden=$2
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
fail() { echo "windows book: FAIL: $*" >&2; exit 1; }
cd "$run"
cp "$golden/sample-1435150608.log" capture.raw
book() { "$WINE" "$cli" book "$1" --book flights.sqlite "${@:2}"; }

# 1. add, twice.
book add capture.raw >add.out 2>&1 || { cat add.out; fail "book add"; }
grep -q "added as 1" add.out || { cat add.out; fail "book add: not added as 1"; }
book add capture.raw >again.out 2>&1 || { cat again.out; fail "book add again"; }
grep -q "already in the book as 1" again.out || { cat again.out; fail "book add again: not refused"; }
echo "windows book: add, then the same capture found in the book"

# 2. list --json: the literals of the sample log.
book list --json >list.json 2>list.err || { cat list.err; fail "book list --json"; }
python3 - list.json <<'PY' || { cat list.json; fail "book list --json: not the sample flight"; }
import json, sys
flights = json.load(open(sys.argv[1], encoding="utf-8"))
(flight,) = flights if isinstance(flights, list) else flights["flights"]
expect = {"id": 1, "header": "1435150608", "source": "raw", "complete": True, "points": 6,
          "start": "2008-06-15T14:35Z",
          "date": {"year": 2008, "month": 6, "day": 15, "hour": 14, "minute": 35},
          "max_alt_m": 1611, "min_alt_m": 1388, "gain_m": 161,
          "launch": {"lon": 8.52, "lat": 46.98, "alt": 1450},
          "land": {"lon": 8.531, "lat": 46.9875, "alt": 1388},
          "high": {"lon": 8.5239, "lat": 46.98321, "alt": 1611}}
for key, value in expect.items():
    assert flight[key] == value, f"{key}: {flight[key]!r}, not {value!r}"
assert flight["track_m"] > flight["straight_m"] > 0, flight
PY
echo "windows book: list --json gives the sample flight"

# 3. export, each format into a folder of its own.
for format in kml gpx csv; do
    mkdir "$format"
    book export 1 --format "$format" --output-dir "$format" >"$format.out" 2>&1 ||
        { cat "$format.out"; fail "book export --format $format"; }
    file="$format/2008-06-15_1435_1435150608.$format"
    [ -f "$file" ] || { ls "$format"; cat "$format.out"; fail "book export: no $file"; }
    cmp "$file" "$golden/sample-1435150608.$format" ||
        fail "book export --format $format: differs from the Linux build's document"
done
echo "windows book: export of KML, GPX and CSV byte for byte the Linux build's"

# 3b. The paths printed: "\" only, once each, however the folder was typed.
for folder in 'C:\users\Public' 'C:/users/Public/' 'C:\users\\Public'; do
    book export 1 --format gpx --output-dir "$folder" >public.out 2>&1 ||
        { cat public.out; fail "book export --output-dir $folder"; }
    grep -qxF 'wrote C:\users\Public\2008-06-15_1435_1435150608.gpx (flight 1, 6 points)' \
        <(tr -d '\r' <public.out) || { cat public.out; fail "book export --output-dir $folder: path"; }
done
echo "windows book: export paths printed as C:\\users\\Public\\2008-06-15_1435_1435150608.gpx"

# 4. Two adds at once: SQLite's locking on Windows' file calls, through wine.
book add "$golden/one-point.log" >first.out 2>&1 &
first=$!
book add "$golden/equal-highest.log" >second.out 2>&1 ||
    { cat second.out; fail "book add beside another"; }
wait "$first" || { cat first.out; fail "book add beside another"; }
python3 - flights.sqlite <<'PY' || fail "the book after two adds at once"
import sqlite3, sys
book = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
assert book.execute("PRAGMA integrity_check").fetchone() == ("ok",)
PY
book list --json >list2.json 2>&1 || { cat list2.json; fail "book list --json after two adds"; }
python3 -c 'import json, sys; f = json.load(open(sys.argv[1])); assert len(f if isinstance(f, list) else f["flights"]) == 3' \
    list2.json || { cat list2.json; fail "book list --json: not three flights"; }
echo "windows book: two adds at once both in the book, which is whole"

# 5. Names beyond ASCII: $VENTRIX_BOOK and --book under Flüge 2024 (wine sets
#    LOCALAPPDATA from its own profile, whose default book lands in
#    C:\users\USER\AppData\Local\Ventrix). The books are made under those
#    names on the disk.
VENTRIX_BOOK='C:\users\Public\Flüge 2024\env.sqlite' "$WINE" "$cli" book add capture.raw \
    >env.out 2>&1 || { cat env.out; fail "book add with VENTRIX_BOOK under Flüge 2024"; }
[ -f "$WINEPREFIX/drive_c/users/Public/Flüge 2024/env.sqlite" ] ||
    { cat env.out; fail "no book env.sqlite in Flüge 2024"; }
"$WINE" "$cli" book add capture.raw --book 'C:\users\Public\Flüge 2024\b.sqlite' >flights.out 2>&1 ||
    { cat flights.out; fail "book add --book under Flüge 2024"; }
[ -f "$WINEPREFIX/drive_c/users/Public/Flüge 2024/b.sqlite" ] ||
    { cat flights.out; fail "no book b.sqlite in Flüge 2024"; }
user=${USER:-$(id -un)}
rm -f "$WINEPREFIX/drive_c/users/$user/AppData/Local/Ventrix/flightbook.sqlite"
"$WINE" "$cli" book add capture.raw >default.out 2>&1 || { cat default.out; fail "book add"; }
[ -f "$WINEPREFIX/drive_c/users/$user/AppData/Local/Ventrix/flightbook.sqlite" ] ||
    { cat default.out; fail "the default book is not in %LOCALAPPDATA%\\Ventrix"; }
"$WINE" "$cli" book --help >help.out 2>&1
grep -qF '%LOCALAPPDATA%\Ventrix\flightbook.sqlite' <(tr -d '\r' <help.out) ||
    { cat help.out; fail "book --help does not name %LOCALAPPDATA%\\Ventrix"; }
echo "windows book: the book works under Flüge 2024, and by default in %LOCALAPPDATA%\\Ventrix"
