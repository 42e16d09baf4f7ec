#!/usr/bin/env bash
# The Windows resources of the built programs, read back from the files:
#   1. each program holds a manifest (resource type 24, id 1) asking for
#      Common Controls 6, per-monitor DPI awareness and Windows 7 to 11,
#      icon group 128 with four images, and the version information;
#   2. the icon they embed keeps icon 128's own 32 and 16 pixel images byte
#      for byte and adds 48 and 256 pixels.
# Usage: resources.sh OBJDUMP ICON_128 WINDOWS_ICON EXE...
set -euo pipefail
objdump=$1 icon128=$2 icon=$3
shift 3
fail() { echo "windows resources: FAIL: $*" >&2; exit 1; }

# The type table's entries, then the name table under each: objdump -p.
for exe in "$@"; do
    tree=$("$objdump" -p "$exe" | sed -n '/The .rsrc Resource Directory/,$p')
    types=$(grep -E '^[0-9a-f]{3}   Entry: ID' <<<"$tree" | sed 's/.*ID: 0x0*\([0-9a-f]*\),.*/\1/' | tr '\n' ' ')
    [ "$types" = "3 e 10 18 " ] || fail "$exe: resource types $types, not icon, group, version, manifest"
    images=$(sed -n '/^010   Entry/,/^018   Entry/p' <<<"$tree" | grep -cE '^[0-9a-f]{3}     Entry')
    [ "$images" = 4 ] || fail "$exe: $images icon images, not 4"
    grep -qE '^[0-9a-f]{3}     Entry: ID: 0x000080,' <<<"$tree" || fail "$exe: no icon group 128"
    manifest=$(strings -n 8 "$exe")
    for want in 'name="Microsoft.Windows.Common-Controls"' 'version="6.0.0.0"' \
        '>true/pm</dpiAware>' '>PerMonitorV2, PerMonitor</dpiAwareness>' \
        '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
        grep -qF "$want" <<<"$manifest" || fail "$exe: the manifest lacks $want"
    done
    echo "windows resources: $(basename "$exe"): manifest, icon 128 of 4 images, version"
done

# ICONDIR: 6 bytes, then 16 per image (width, height, ..., size, offset).
sizes=$(od -An -tu1 -j6 -w16 -N64 "$icon" | awk '{print $1 "x" $2}' | tr '\n' ' ')
[ "$sizes" = "32x32 16x16 48x48 0x0 " ] || fail "$icon: images $sizes (0 is 256)"
# icon 128's file: its two images from byte 38; the new one's from byte 70.
cmp <(tail -c +39 "$icon128") <(tail -c +71 "$icon" | head -c "$(($(stat -c %s "$icon128") - 38))") ||
    fail "the 32 and 16 pixel images differ from $icon128"
identify "$icon" | grep -q '\[3\] PNG 256x256' || fail "$icon: the 256 pixel image is no PNG"
echo "windows resources: the icon keeps its 32 and 16 pixel images and adds 48 and 256"
