#!/usr/bin/env bash
# Unpacks Debian's own source package of a library that Debian has no
# MinGW-w64 build of, for the Windows build to compile:
#   scripts/debian-source.sh PACKAGE DIR
# Everything stays in DIR: a package list of its own (a deb-src line for the
# same Debian archive host the system uses), apt's lists and cache, and the
# unpacked source in DIR/source, with the package's .dsc beside it to say which
# source it is. The system's package sources are only read. Does nothing when
# DIR/source is there already.
set -euo pipefail
package=$1
dir=$(realpath -m "$2")
[ -d "$dir/source" ] && exit 0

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
echo "debian-source: fetching Debian's $package source package from $url"
apt-get "${apt_options[@]}" update >/dev/null
(cd "$dir/package" && apt-get "${apt_options[@]}" source "$package" >/dev/null)
unpacked=$(find "$dir/package" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -n "$unpacked" ] || { echo "debian-source: no source unpacked in $dir/package" >&2; exit 1; }
cp "$dir"/package/*.dsc "$dir/"
# The source last, by one rename: its presence says the folder is complete.
mv "$unpacked" "$dir/source.part" && mv "$dir/source.part" "$dir/source"
rm -rf "$dir/package" "$apt_dir"
echo "debian-source: $(basename "$dir"/*.dsc .dsc) in $dir/source"
