#!/usr/bin/env bash
# Names beyond ASCII under wine: the user is Jürgen (wine names the profile
# folder after $USER, so USERPROFILE is C:\users\Jürgen and LOCALAPPDATA
# C:\users\Jürgen\AppData\Local), and every file goes to his folder
# Documents\Flüge 2024:
#   1. book add of a log there, into the default book, which is made in
#      %LOCALAPPDATA%\Ventrix under Jürgen;
#   2. the four exports: KML, GPX and CSV byte for byte the Linux build's
#      documents, GeoJSON a track (the book's figures among its properties);
#   3. the report;
#   4. a download with --raw and --book: the KML file byte for byte the Linux
#      build's, and the capture beside it;
#   5. a download cut short: the complete KML file and capture kept there as
#      1435150608~.kml and capture~.raw;
#   6. convert of the kept capture into a folder below;
#   7. --raw naming the KML file there, and missing folders below it, are
#      refused before the port is opened;
#   8. convert into Documents\Полёты, a name beyond the ANSI code page.
# Each file is checked on the Linux side under its UTF-8 name, each path
# printed with "\" only, once each, and spelt as typed; no file or folder is
# left under a name misread in the ANSI code page ("FlÃ¼ge").
# Usage: names.sh CLI_EXE LOGGER EXPECTED_KML GOLDEN_DIR
set -euo pipefail
source "$(dirname "$0")/wine-lib.sh"
cli=$1 logger=$2 expected=$3 golden=$4
run=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # The next test's programs start a session as the prefix's own user.
    new_wine_session
    rm -rf "$run"
}
trap cleanup EXIT
fail() { echo "windows names: FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME=$run/config
mkdir -p "$XDG_CONFIG_HOME/ventrix/ports"
cd "$run"

export USER='Jürgen'
new_wine_session
profile="$WINEPREFIX/drive_c/users/Jürgen"
folder="$profile/Documents/Flüge 2024"
out='C:\users\Jürgen\Documents\Flüge 2024'
rm -rf "$profile/AppData/Local/Ventrix" "$folder"
mkdir -p "$folder"
cp "$golden/sample-1435150608.log" "$folder/sample.log"

# Runs ventrix-cli.exe with $1 as the output's name; the rest are its arguments.
cli() {
    local name=$1
    shift
    local status=0
    "$WINE" "$cli" "$@" >"$name.out" 2>&1 || status=$?
    tr -d '\r' <"$name.out" >"$name.txt"
    return "$status"
}
# printed NAME LINE: the output NAME holds LINE as a whole line.
printed() {
    grep -qxF -e "$2" "$1.txt" || { cat "$1.txt"; fail "$1: not \"$2\""; }
}

# 1. The default book, under the profile.
cli add book add "$out\\sample.log" || { cat add.txt; fail "book add"; }
printed add "$out\\sample.log: added as 1"
[ -f "$profile/AppData/Local/Ventrix/flightbook.sqlite" ] ||
    fail "no book in C:\\users\\Jürgen\\AppData\\Local\\Ventrix: $(ls -R "$profile/AppData/Local")"
echo "windows names: the default book is made under C:\\users\\Jürgen"

# 2. The four exports.
for format in kml gpx geojson csv; do
    cli "export-$format" book export 1 --format "$format" --output-dir "$out" ||
        { cat "export-$format.txt"; fail "book export --format $format"; }
    file="2008-06-15_1435_1435150608.$format"
    printed "export-$format" "wrote $out\\$file (flight 1, 6 points)"
    if [ "$format" = geojson ]; then  # the book's figures among its properties
        python3 -c 'import json, sys; json.load(open(sys.argv[1]))["features"][0]["geometry"]' \
            "$folder/$file" || fail "book export --format geojson: $file is no GeoJSON track"
    else
        cmp "$folder/$file" "$golden/sample-1435150608.$format" ||
            fail "book export --format $format: $file differs from the Linux build's"
    fi
done
echo "windows names: the four exports are in Flüge 2024"

# 3. The report.
cli report book report --output "$out\\report.html" || { cat report.txt; fail "book report"; }
printed report "wrote $out\\report.html (1 flight)"
grep -q '1435150608' "$folder/report.html" || fail "the report is not in Flüge 2024"
echo "windows names: the report is in Flüge 2024"

# 4. A download with its capture, added to the book.
start_logger_as COM7 "$run/logger7.out" "$logger" --full-speed --pad || fail "logger on COM7"
pids+=("$LOGGER_PID")
cli download download COM7 --output-dir "$out" --raw "$out\\capture.raw" --book ||
    { cat download.txt; fail "download COM7"; }
printed download "wrote $out\\1435150608.kml (100 points)"
grep -qxF "saved $(stat -c %s "$folder/capture.raw") received bytes to $out\\capture.raw" \
    download.txt || { cat download.txt; fail "download: the capture's path"; }
grep -q '^flight book: ' download.txt || { cat download.txt; fail "download --book: not added"; }
cmp "$folder/1435150608.kml" "$expected" || fail "download: the KML file differs"
echo "windows names: the download's KML file and capture are in Flüge 2024"

# 5. Cut short: the complete file and capture are kept.
cp "$folder/1435150608.kml" complete.kml
cp "$folder/capture.raw" complete.raw
start_logger_as COM8 "$run/logger8.out" "$logger" --full-speed --hang-up-after 1242 ||
    fail "logger on COM8"
pids+=("$LOGGER_PID")
status=0
cli cut download COM8 --output-dir "$out" --raw "$out\\capture.raw" || status=$?
[ "$status" = 3 ] || { cat cut.txt; fail "cut short: exit status $status, not 3"; }
printed cut "kept the previous $out\\1435150608.kml as $out\\1435150608~.kml"
printed cut "kept the previous $out\\capture.raw as $out\\capture~.raw"
cmp "$folder/1435150608~.kml" complete.kml || fail "the complete file is not 1435150608~.kml"
cmp "$folder/capture~.raw" complete.raw || fail "the complete capture is not capture~.raw"
echo "windows names: a cut-short download keeps the complete file in Flüge 2024"

# 6. convert of the kept capture.
# converted_into NAME FOLDER LINUX_FOLDER: convert of the kept capture into
# FOLDER (as Windows names it), its line, and the file there on the disk.
converted_into() {
    local name=$1 target=$2 linux=$3
    mkdir -p "$linux"
    cli "$name" convert "$out\\capture~.raw" --output-dir "$target" ||
        { cat "$name.txt"; fail "$name: convert"; }
    printed "$name" "wrote $target\\1435150608.kml (100 points)"
    cmp "$linux/1435150608.kml" "$expected" || fail "$name: the KML file differs"
    echo "windows names: convert writes into $target"
}
converted_into convert "$out\\converted" "$folder/converted"

# 7. Refused before the port is opened, in Flüge 2024 as anywhere else: --raw
#    naming the KML file, a missing --output-dir and a missing --raw folder.
refused() {
    local expected=$1 says=$2
    shift 2
    local status=0
    cli refused download COM7 --until-end "$@" || status=$?
    [ "$status" = "$expected" ] || { cat refused.txt; fail "$*: exit status $status"; }
    ! grep -q "opened at" refused.txt || fail "$*: the port was opened"
    grep -qF -e "$says" refused.txt || { cat refused.txt; fail "$*: not \"$says\""; }
    echo "windows names: $*: refused"
}
refused 2 "--raw $out\\1435150608.kml is a .kml file in the folder" \
    --output-dir "$out" --raw "$out\\1435150608.kml"
refused 1 "the folder $out\\missing is missing" \
    --output-dir "$out\\missing"
refused 1 "the folder $out\\missing is missing" \
    --output-dir "$out" --raw "$out\\missing\\x.raw"

# 8. A name the ANSI code page cannot spell at all (1252 has no Cyrillic).
converted_into cyrillic 'C:\users\Jürgen\Documents\Полёты' "$profile/Documents/Полёты"

misread=$(find "$WINEPREFIX/drive_c" -name '*Ã*' 2>/dev/null | head -5)
[ -z "$misread" ] || fail "names misread in the ANSI code page: $misread"
echo "windows names: every file is under C:\\users\\Jürgen\\Documents\\Flüge 2024"
