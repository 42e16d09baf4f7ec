#!/usr/bin/env bash
# What cmake --install puts in place for the desktop, installed into a
# prefix of this run's own: the programs, the desktop entry and metainfo
# (validated), the icon in every hicolor size and as SVG, the manual pages
# (rendered by man without a groff warning, and naming every option their
# program's --help names) and the bash completion. Also --help and --version
# of the window program without a display.
# Usage: install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install: FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
app=org.ventrix.Ventrix
book=org.ventrix.Ventrix.FlightBook
for f in bin/ventrix bin/ventrix-cli bin/ventrix-logger \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app.svg \
    share/applications/$book.desktop share/icons/hicolor/scalable/apps/$book.svg \
    share/man/man1/ventrix.1.gz share/man/man1/ventrix-cli.1.gz share/man/man1/ventrix-logger.1.gz \
    share/bash-completion/completions/ventrix-cli; do
    [ -f "$prefix/$f" ] || fail "$f not installed"
done

# The icon the entry and the metainfo name, in each size it is drawn at.
grep -qx "Icon=$app" "$share/applications/$app.desktop" || fail "the desktop entry names another icon"
grep -q "<icon type=\"stock\">$app</icon>" "$share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo names no icon"
for name in $app $book; do
    for size in 16 24 32 48 64 128 256; do
        png=$share/icons/hicolor/${size}x$size/apps/$name.png
        [ -f "$png" ] || fail "no ${size}x$size icon of $name"
        [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "$png is not ${size}x$size"
        # Drawn, not empty: the picture has its sky, hills and track.
        (($(identify -format '%k' "$png") >= 4)) || fail "$png holds no picture"
    done
done

# The flight book's own entry: its icon, the server opened in the browser,
# and named among the metainfo's launchables.
grep -qx "Icon=$book" "$share/applications/$book.desktop" || fail "the flight book's entry names another icon"
grep -qx "Exec=ventrix-cli book serve --open" "$share/applications/$book.desktop" ||
    fail "the flight book's entry does not start book serve --open"
grep -qx "Name=Ventrix Flight Book" "$share/applications/$book.desktop" ||
    fail "the flight book's entry is not named Ventrix Flight Book"
grep -q "<launchable type=\"desktop-id\">$book.desktop</launchable>" "$share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo does not name the flight book's entry"
desktop-file-validate "$share/applications/$book.desktop" || fail "the flight book's entry does not validate"
rsvg-convert --width 8 --height 8 "$share/icons/hicolor/scalable/apps/$app.svg" >/dev/null ||
    fail "the SVG icon does not render"

desktop-file-validate "$share/applications/$app.desktop" || fail "the desktop entry does not validate"
out=$(appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" 2>&1) ||
    fail "the metainfo does not validate: $out"
grep -qE '^[EWI]:' <<<"$out" && fail "appstreamcli has remarks: $out"

# The window program answers --version and --help without a display; any
# other argument opens the window (so, without a display, Qt gives up).
noX=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
version=$("${noX[@]}" "$prefix/bin/ventrix" --version) || fail "ventrix --version failed"
[[ $version == "ventrix "[0-9]* ]] || fail "ventrix --version said: $version"
help=$("${noX[@]}" "$prefix/bin/ventrix" --help) || fail "ventrix --help failed"
[[ $help == "Usage: ventrix "* ]] || fail "ventrix --help said: $help"
for args in "--bogus" "--help --version"; do
    # shellcheck disable=SC2086
    if "${noX[@]}" "$prefix/bin/ventrix" $args >/dev/null 2>&1; then
        fail "ventrix $args ended well without a display: it did not try to open the window"
    fi
done
set +e
timeout 3 env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$prefix/config" "$prefix/bin/ventrix" --bogus \
    >/dev/null 2>&1
status=$?
set -e
[ "$status" = 124 ] || fail "ventrix --bogus did not keep its window open (status $status)"

# The manuals: rendered without warnings, and in step with --help.
for page in ventrix ventrix-cli ventrix-logger; do
    file=$share/man/man1/$page.1.gz
    warnings=$(zcat "$file" | groff -ww -man -Tutf8 -z 2>&1)
    [ -z "$warnings" ] || fail "groff -ww warns on $page.1: $warnings"
    text=$(MANWIDTH=80 man --warnings=w -l "$file" 2>"$prefix/man.err") || fail "man -l $page.1 failed"
    [ ! -s "$prefix/man.err" ] || fail "man -l $page.1 warns: $(cat "$prefix/man.err")"
    helps=("$("$prefix/bin/$page" --help)")
    if [ "$page" = ventrix-cli ]; then
        for command in $(sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"${helps[0]}"); do
            grep -q "^ *$command" <<<"$text" || fail "ventrix-cli.1 does not describe the command $command"
            helps+=("$("$prefix/bin/ventrix-cli" "$command" --help)")
        done
    fi
    # Each option an --help line names, as "  --name VALUE  text" or "  -n, --name  text".
    for option in $(printf '%s\n' "${helps[@]}" | awk '/^  -/ {
            sub(/^  /, ""); sub(/  .*/, ""); n = split($0, word, /[, ]+/)
            for (i = 1; i <= n; i++) if (word[i] ~ /^-/) print word[i] }' | sort -u); do
        # man renders the hyphens of an option as they were typed, or as U+2010.
        grep -q -- "${option//-/[-‐]}" <<<"$text" || fail "$page.1 does not name $option"
    done
    echo "install: $page.1 renders without warnings and names every option of --help"
done
echo "install: programs, desktop entry, metainfo, icons, manuals and completion in place"
