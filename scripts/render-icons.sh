#!/usr/bin/env bash
# Renders the application icon for the desktop from its one source, the SVG:
# a PNG for each hicolor size into OUT_DIR/<size>x<size>/apps/NAME.png, and the
# SVG itself as OUT_DIR/scalable/apps/NAME.svg. The build runs it.
#   scripts/render-icons.sh SVG OUT_DIR NAME SIZE...
set -euo pipefail
svg=$1 out=$2 name=$3
shift 3
for size in "$@"; do
    mkdir -p "$out/${size}x$size/apps"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$out/${size}x$size/apps/$name.png" "$svg"
done
mkdir -p "$out/scalable/apps"
cp "$svg" "$out/scalable/apps/$name.svg"
