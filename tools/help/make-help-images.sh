#!/bin/sh
# Makes the before/after pictures of the help page with the product's own engine
# (the native command-line tool). Run after a native build; the pictures are
# committed, so building the help file does not need this script.
# usage: tools/help/make-help-images.sh [path/to/glissade]
set -eu
cd "$(dirname "$0")/../.."
glissade="${1:-build/native/tools/glissade/glissade}"
out=resources/help/images
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# the whole dark disc against a grainy sky: noise goes, the edge stays
convert samples/noisy-photo.png -crop 240x200+300+165 +repage -define png:color-type=2 "$work/crop.png"
"$glissade" "$work/crop.png" "$work/r40.png" --radius 40
"$glissade" "$work/crop.png" "$work/r100.png" --radius 100
for picture in crop:before r40:after-40 r100:after-100; do
    convert "$work/${picture%%:*}.png" -strip "$out/${picture#*:}.png"
done
echo "pictures written to $out"
