#!/bin/sh
# Screenshots of the filter dialog after the radius knob was dragged, as a
# user sees it: the preview filled with a 600 x 600 part of a photo-like
# image, and the performance meter under it showing how many milliseconds the
# last preview took (from the start of the run to the end of its display).
# Run after scripts/build.sh; writes docs/preview-meter-100.png and -40.png.
set -eu
cd "$(dirname "$0")/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# the sample photo, larger than the preview and with fresh sensor noise
convert samples/noisy-photo.png -resize 1280x840! -attenuate 0.5 +noise Gaussian \
    -define png:color-type=2 "$work/photo.png"
export WINEDEBUG=-all
export WINEPREFIX="$PWD/build/wineprefix"
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "
    scripts/wine-prefix.sh &&
    scripts/wine-run dist/win64/glissade-host.exe dist/win64/Glissade.8bf \
        '$work/photo.png' '$work/smoothed.png' \
        --radius 100 --screenshot docs/preview-meter-100.png \
        --radius 40 --screenshot docs/preview-meter-40.png --apply" >/dev/null
echo "written: docs/preview-meter-100.png, docs/preview-meter-40.png"
