#!/usr/bin/env bash
# Makes SQLite's amalgamation (sqlite3.c, sqlite3.h) for the Windows build from
# Debian's own sqlite3 source package (scripts/debian-source.sh): Debian has no
# SQLite for MinGW-w64.
#   scripts/sqlite3-source.sh DIR
# The amalgamation is made with the source's own tclsh script; only it and the
# package's .dsc stay in DIR. Does nothing when DIR/sqlite3.c is there already.
set -euo pipefail
dir=$(realpath -m "$1")
[ -f "$dir/sqlite3.c" ] && [ -f "$dir/sqlite3.h" ] && exit 0
rm -rf "$dir/source"
"$(dirname "$0")/debian-source.sh" sqlite3 "$dir"

# The amalgamation is a make target of the source tree; it builds its small
# generators with the machine's own compiler, whatever compiler a cross build
# has put in the environment.
export CC=gcc
unset CFLAGS CPPFLAGS LDFLAGS
work=$dir/amalgamation
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && "$dir/source/configure" --disable-tcl >configure.log 2>&1 &&
    make sqlite3.c >make.log 2>&1) ||
    { echo "sqlite3-source: making sqlite3.c failed, see $work" >&2; exit 1; }
cp "$work/sqlite3.h" "$work/sqlite3ext.h" "$dir/"
# sqlite3.c last: its presence says the folder is complete.
cp "$work/sqlite3.c" "$dir/sqlite3.c.part" && mv "$dir/sqlite3.c.part" "$dir/sqlite3.c"
rm -rf "$work" "$dir/source"
echo "sqlite3-source: $(sed -n 's/^#define SQLITE_VERSION  *"\(.*\)"/\1/p' "$dir/sqlite3.h") in $dir"
