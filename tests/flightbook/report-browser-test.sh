#!/usr/bin/env bash
# The flight book's page in a real browser: the golden logs added to a book of
# this run's own by the real ventrix-cli, the page made by "book report", opened
# in headless Chromium with every host name unresolvable, a screenshot kept as
# an artifact, and the DOM the browser built checked: one article per flight
# with its track drawing, its three labelled marks and its profile, and
# nothing that loads from a network; then, through WebDriver, the boxes of the
# drawings' labels as laid out: none over another.
# Usage: report-browser-test.sh VENTRIX_CLI GOLDEN_DIR ARTIFACT_DIR
set -euo pipefail
cli=$1 golden=$2 artifacts=$3
here=$(dirname "$0")
mkdir -p "$artifacts"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
fail() { echo "report browser: FAIL: $*" >&2; exit 1; }

# Beside the golden logs: a there-and-back flight, whose Launch and Land are
# one place, and two flights from sites 550 m apart, whose marks on the map
# of every site nearly coincide.
python3 - "$run" <<'PY'
import sys
run = sys.argv[1]
def capture(name, header, points):
    lines = "".join("%.6f,%.6f,%d\n" % p for p in points)
    open(f"{run}/{name}.raw", "w").write(f"<\n{header}\n{lines}>\n")
out = [(6.40 + i * 0.002, 45.90 + i * 0.0004, 1500 + i * 20) for i in range(20)]
capture("there-and-back", "1100040724", out + out[-2::-1])
capture("site-north", "1200050724", [(6.5, 45.905, 1600), (6.51, 45.91, 1500)])
capture("site-south", "1300050724", [(6.5, 45.9, 1600), (6.51, 45.89, 1500)])
PY
logs=("$golden"/*.log "$run"/*.raw)
export XDG_DATA_HOME=$run/data
"$cli" book add "${logs[@]}" >/dev/null || fail "the golden logs were not added"
(cd "$run" && "$cli" book report >"$run/report.out") || fail "no report made"
grep -qx "wrote flightbook.html (${#logs[@]} flights)" "$run/report.out" ||
    fail "book report said: $(cat "$run/report.out")"

# A profile of its own each time, no first-run pages, no background fetches.
browser() {
    HOME=$run/home timeout 90 /usr/bin/chromium --headless --no-sandbox --disable-gpu \
        --disable-quic --no-first-run --disable-background-networking --disable-component-update \
        --disable-sync --disable-dev-shm-usage --user-data-dir="$run/profile" \
        --host-resolver-rules="MAP * ~NOTFOUND" "$@" "file://$run/flightbook.html" \
        2>>"$run/browser.log"
}
mkdir -p "$run/home"
shot=$artifacts/flightbook-report.png
rm -f "$shot"
browser --window-size=1200,2600 --hide-scrollbars --screenshot="$shot" >/dev/null ||
    fail "the browser took no screenshot: $(tail -3 "$run/browser.log")"
[ -s "$shot" ] || fail "no screenshot at $shot"
# A page that drew nothing is one or two colours; the drawings give many.
colours=$(identify -format '%k' "$shot")
[ "$colours" -gt 50 ] || fail "the screenshot has $colours colours: an empty page?"

browser --dump-dom >"$run/dom.html" || fail "the browser dumped no DOM"
python3 "$here/check-report-dom.py" "$run/dom.html" "${#logs[@]}" || fail "the page as built"
# The labels' boxes as the browser lays them out, through WebDriver.
# Each site with a position is a mark (a Launch of no numbers makes a site of none).
sites=$("$cli" book sites --json | grep -c '"lat":-\{0,1\}[0-9]')
/usr/bin/python3 "$here/check-report-labels.py" "$run/flightbook.html" "$run/profile-labels" "$sites" ||
    fail "labels over one another"
echo "report browser: screenshot $shot"
