#!/bin/sh
# The main job: builds the deliverables and smooths the sample photo through
# the bundled test host, as an editor would. Result: build/demo/smoothed.png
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
        samples/noisy-photo.png build/demo/smoothed.png'
echo "smoothed image: build/demo/smoothed.png"
