#!/usr/bin/env bash
# Makes SQLite's amalgamation (sqlite3.c, sqlite3.h) for the Windows build from
# Debian's own sqlite3 source package: Debian has no SQLite for MinGW-w64.
#   scripts/sqlite3-source.sh DIR
# Everything stays in DIR: a package list of its own (a deb-src line for the
# same Debian archive host the system uses), apt's lists and cache, the source
# package, and the amalgamation made with the source's own tclsh script. The
# system's package sources are only read. Does nothing when DIR/sqlite3.c is
# there already.
set -euo pipefail
dir=$(realpath -m "$1")
[ -f "$dir/sqlite3.c" ] && [ -f "$dir/sqlite3.h" ] && exit 0

# The host of the system's Debian archive (deb.debian.org when none is named).
archive_host() {
    local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    grep -hoE 'https?://[^ ]+/debian/?( |$)' "${files[@]}" 2>/dev/null |
        grep -v -- '-security' | head -n 1 | tr -d ' ' | sed 's:/*$::' ||
        true
}
url=$(archive_host)
url=${url:-http://deb.debian.org/debian}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

apt_dir=$dir/apt
rm -rf "$apt_dir" "$dir/package"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir/package"
echo "deb-src [signed-by=$keyring] $url bookworm main" >"$apt_dir/sources.list"
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=-
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o APT::Sandbox::User=root -q
)
echo "sqlite3-source: fetching Debian's sqlite3 source package from $url"
apt-get "${apt_options[@]}" update >/dev/null
(cd "$dir/package" && apt-get "${apt_options[@]}" source sqlite3 >/dev/null)
source_dir=$(find "$dir/package" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)
[ -n "$source_dir" ] || { echo "sqlite3-source: no source unpacked in $dir/package" >&2; exit 1; }

# The amalgamation is a make target of the source tree; it builds its small
# generators with the machine's own compiler, whatever compiler a cross build
# has put in the environment.
export CC=gcc
unset CFLAGS CPPFLAGS LDFLAGS
work=$dir/amalgamation
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && "$source_dir/configure" --disable-tcl >configure.log 2>&1 &&
    make sqlite3.c >make.log 2>&1) ||
    { echo "sqlite3-source: making sqlite3.c failed, see $work" >&2; exit 1; }
cp "$work/sqlite3.h" "$work/sqlite3ext.h" "$dir/"
# sqlite3.c last: its presence says the folder is complete.
cp "$work/sqlite3.c" "$dir/sqlite3.c.part" && mv "$dir/sqlite3.c.part" "$dir/sqlite3.c"
# The .dsc stays to say which source this is; the rest is not needed again.
find "$dir/package" -mindepth 1 -maxdepth 1 ! -name '*.dsc' -exec rm -rf {} +
rm -rf "$work" "$apt_dir"
echo "sqlite3-source: $(sed -n 's/^#define SQLITE_VERSION  *"\(.*\)"/\1/p' "$dir/sqlite3.h") in $dir"
