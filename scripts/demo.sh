#!/bin/sh
# The main job: builds the deliverables and smooths the sample photo through
# the bundled test host, as an editor would: the dialog opens, the radius knob
# is dragged to 60 and Apply is pressed. Result: build/demo/smoothed.png
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
mkdir -p build/demo
export WINEDEBUG=-all
export WINEPREFIX="$PWD/build/wineprefix"
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    scripts/wine-prefix.sh &&
    scripts/wine-run dist/win64/glissade-host.exe dist/win64/Glissade.8bf \
        samples/noisy-photo.png build/demo/smoothed.png \
        --screenshot build/demo/dialog.png --radius 60 --screenshot build/demo/dialog-radius-60.png --apply'
echo "smoothed image: build/demo/smoothed.png (radius 60)"
echo "the dialog: build/demo/dialog.png, build/demo/dialog-radius-60.png"
