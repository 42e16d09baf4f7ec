#!/usr/bin/env bash
# The Debian package as a user receives it:
#   1. lintian reports no error in it (its warnings are shown);
#   2. its control fields: name, version, section, maintainer, dependencies
#      computed from the binaries, and the note about the dialout group;
#   3. unpacked with dpkg-deb -x into a temporary folder, and from there:
#      exactly the expected files, stripped binaries, --version of both
#      programs without a display, every manual through man -l, the desktop
#      entry and metainfo through their validators, the icons in their hicolor
#      folders at their sizes, the bash completion, and one ventrix-cli
#      download from the unpacked ventrix-logger, byte for byte the expected
#      KML file;
#   4. only as root under CI (CI=true): installed with apt-get, the installed
#      ventrix-cli --version and man ventrix-cli, then purged, leaving nothing.
#      Anywhere else nothing is installed.
# Usage: tests/package/package-test.sh DEB
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/logger.sh"
deb=$(realpath "$1")
version=1.0.0.1
app_id=org.ventrix.Ventrix
book_id=$app_id.FlightBook

run=$(mktemp -d)
pids=()
installed=no
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ "$installed" = yes ]; then purge_package >/dev/null 2>&1 || true; fi
    rm -rf "$run"
}
trap cleanup EXIT
failures=0
fail() {
    echo "package-test: FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "package-test: $*"; }

# 1. lintian.
step "lintian $(basename "$deb")"
lintian --fail-on error "$deb" || fail "lintian reports errors"

# 2. The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(basename "$deb")" = "ventrix_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "file name $(basename "$deb")"
[ "$(field Package)" = ventrix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
for lib in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
    field Depends | tr ',' '\n' | sed 's/^ //' | grep -q "^$lib (>= [^)]*)$" ||
        fail "Depends has no versioned $lib: $(field Depends)"
done
field Description | grep -q "must be in the dialout$" || fail "the description says nothing of dialout"
field Description | grep -qx "    sudo adduser \$USER dialout" ||
    fail "the description does not say what to run"

# 3. Unpacked.
root=$run/root
dpkg-deb -x "$deb" "$root"
step "unpacked into $root"
expected=(
    usr/bin/ventrix
    usr/bin/ventrix-cli
    usr/bin/ventrix-logger
    usr/share/applications/$app_id.desktop
    usr/share/applications/$book_id.desktop
    usr/share/metainfo/$app_id.metainfo.xml
    usr/share/bash-completion/completions/ventrix-cli
    usr/share/doc/ventrix/changelog.gz
    usr/share/doc/ventrix/copyright
    usr/share/icons/hicolor/scalable/apps/$app_id.svg
    usr/share/icons/hicolor/scalable/apps/$book_id.svg
)
icon_sizes=(16 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$book_id.png")
done
manuals=(ventrix ventrix-cli ventrix-logger)
for page in "${manuals[@]}"; do expected+=("usr/share/man/man1/$page.1.gz"); done
(cd "$root" && find . -not -type d | sed 's|^\./||' | sort) >"$run/files"
printf '%s\n' "${expected[@]}" | sort >"$run/expected"
diff -u "$run/expected" "$run/files" >"$run/files.diff" ||
    fail "the package's files differ from the expected ones:$(echo; sed '1,3d' "$run/files.diff")"

for program in ventrix ventrix-cli ventrix-logger; do
    binary=$root/usr/bin/$program
    [ -x "$binary" ] || continue
    if readelf --section-headers --wide "$binary" | grep -qE '\.(symtab|debug_[a-z]+) '; then
        fail "$program is not stripped"
    fi
done

# Without a display, as on a terminal over ssh.
without_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
for program in ventrix ventrix-cli; do
    out=$(without_display "$root/usr/bin/$program" --version 2>&1) || fail "$program --version: exit $?"
    [ "$(head -1 <<<"$out")" = "$program $version" ] || fail "$program --version said: $out"
done

for page in "${manuals[@]}"; do
    file=$root/usr/share/man/man1/$page.1.gz
    [ -f "$file" ] || continue
    if ! MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$file" >"$run/$page.txt" \
        2>"$run/$page.err"; then
        fail "man -l $page.1.gz failed: $(cat "$run/$page.err")"
    fi
    if [ -s "$run/$page.err" ]; then fail "man -l $page.1.gz warns: $(cat "$run/$page.err")"; fi
    grep -q "^NAME" "$run/$page.txt" || fail "$page(1) has no NAME section"
    grep -q "^ *${page//-/.} - " "$run/$page.txt" || fail "$page(1) does not name $page"
    grep -q "$version" "$run/$page.txt" || fail "$page(1) does not carry version $version"
done
for page in ventrix ventrix-cli; do
    [ -f "$run/$page.txt" ] || continue
    grep -q "dialout" "$run/$page.txt" || fail "$page(1) says nothing of the dialout group"
    grep -q "adduser" "$run/$page.txt" || fail "$page(1) does not say what to run for dialout"
done

entry=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$entry" || fail "desktop-file-validate $app_id.desktop"
appstreamcli validate --no-net --pedantic "$metainfo" >"$run/appstream.out" 2>&1 ||
    fail "appstreamcli validate: $(cat "$run/appstream.out")"
grep -qx "Exec=ventrix" "$entry" || fail "the desktop entry does not start ventrix"
grep -qx "Icon=$app_id" "$entry" || fail "the desktop entry's icon is not $app_id"
book_entry=$root/usr/share/applications/$book_id.desktop
desktop-file-validate "$book_entry" || fail "desktop-file-validate $book_id.desktop"
grep -qx "Exec=ventrix-cli book serve --open" "$book_entry" ||
    fail "the flight book's entry does not start ventrix-cli book serve --open"
grep -qx "Icon=$book_id" "$book_entry" || fail "the flight book's entry's icon is not $book_id"

png_size() {  # the width and height in a PNG's header
    od --address-radix=n --format=u1 --skip-bytes=16 --read-bytes=8 "$1" |
        awk '{ printf "%dx%d", $1*2^24 + $2*2^16 + $3*2^8 + $4, $5*2^24 + $6*2^16 + $7*2^8 + $8 }'
}
for size in "${icon_sizes[@]}"; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [ -f "$icon" ] || continue
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
    [ "$(png_size "$icon")" = "${size}x$size" ] || fail "$icon is $(png_size "$icon")"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg
[ ! -f "$svg" ] || grep -q "<svg" "$svg" || fail "$svg is no SVG"

completion=$root/usr/share/bash-completion/completions/ventrix-cli
if [ -f "$completion" ]; then
    # The completion asks ventrix-cli itself, so the unpacked one comes first.
    words=$(PATH=$root/usr/bin:$PATH bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        COMP_WORDS=(ventrix-cli do); COMP_CWORD=1; COMP_LINE="ventrix-cli do"; COMP_POINT=${#COMP_LINE}
        $(complete -p ventrix-cli | sed -E "s/.* -F ([^ ]+) .*/\1/") ventrix-cli do ventrix-cli
        printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" 2>&1) || fail "the completion failed: $words"
    [ "$words" = download ] || fail "ventrix-cli do<Tab> completes to: $words"
fi

step "one download from the unpacked ventrix-logger"
export XDG_CONFIG_HOME=$run/config
mkdir -p "$run/out"
if start_simulated_logger "$run/logger.out" "$root/usr/bin/ventrix-logger" --port COM1 --full-speed; then
    pids+=("$LOGGER_PID")
    "$root/usr/bin/ventrix-cli" download COM1 --until-end --output-dir "$run/out" >"$run/cli.out" 2>&1 ||
        fail "ventrix-cli download: exit $?: $(cat "$run/cli.out")"
    cmp "$here/../e2e/expected/1435150608.kml" "$run/out/1435150608.kml" ||
        fail "the downloaded KML file differs from the expected one"
else
    fail "the unpacked ventrix-logger did not start"
fi
unset XDG_CONFIG_HOME

# 4. Installed, used and purged: only where a CI machine is thrown away after.
purge_package() { DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ventrix; }
package_state() {  # what dpkg knows of the package: not-installed when nothing
    dpkg-query --show --showformat='${db:Status-Status}' ventrix 2>/dev/null || echo not-installed
}
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
    if [ "$(package_state)" != not-installed ]; then
        fail "ventrix is $(package_state) on this machine already; not replacing it"
    else
        step "apt-get install $deb"
        installed=yes
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$run/apt.out" 2>&1 ||
            fail "apt-get install: $(cat "$run/apt.out")"
        [ "$(command -v ventrix-cli)" = /usr/bin/ventrix-cli ] || fail "ventrix-cli is not /usr/bin/ventrix-cli"
        [ "$(ventrix-cli --version)" = "ventrix-cli $version" ] || fail "installed ventrix-cli --version"
        [ "$(man -w ventrix-cli)" = /usr/share/man/man1/ventrix-cli.1.gz ] || fail "man -w ventrix-cli"
        MANPAGER=cat man ventrix-cli 2>&1 | grep -q dialout || fail "man ventrix-cli"
        step "apt-get purge ventrix"
        purge_package >"$run/apt.out" 2>&1 || fail "apt-get purge: $(cat "$run/apt.out")"
        installed=no
        [ "$(package_state)" = not-installed ] || fail "ventrix is $(package_state) after the purge"
        while read -r file; do
            if [ -e "/$file" ]; then fail "/$file is left after the purge"; fi
        done <"$run/files"
        if [ -e /usr/share/doc/ventrix ]; then fail "/usr/share/doc/ventrix is left after the purge"; fi
    fi
else
    step "not root under CI (CI=true): the package is not installed on this machine"
fi

if [ "$failures" -gt 0 ]; then
    echo "package-test: $failures check(s) failed" >&2
    exit 1
fi
step "all checks passed"
