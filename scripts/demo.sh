#!/bin/sh
# The main job: builds the 64-bit plug-in and the test host, and smooths a
# photo through the host as an editor would: the dialog opens, the radius
# knob is dragged to 60 and Apply is pressed. Installs only what that needs;
# scripts/test.sh later builds the rest in the same trees.
#   scripts/demo.sh [PHOTO]   PHOTO: a PNG or JPEG file of your own
#                             (without it, samples/noisy-coffee.png)
# Results in build/demo/: smoothed.png, the dialog's screenshots dialog.png
# and dialog-radius-60.png, and before-after.png.
set -eu
usage() { echo "usage: scripts/demo.sh [PHOTO]   (PHOTO: a PNG or JPEG file)"; }
fail() { echo "scripts/demo.sh: $*" >&2; exit 2; }

case "${1:-}" in
-h | --help) usage; exit 0 ;;
--) shift ;;
esac
[ $# -le 1 ] || { usage >&2; exit 2; }
photo=""
if [ $# -eq 1 ]; then
    # the photo is checked before anything is installed or built; its path,
    # taken from where the command was given, may hold spaces or begin with '-'
    photo="$1"
    case "$photo" in
    /*) ;;
    *) photo="$PWD/$photo" ;;
    esac
    [ -e "$photo" ] || fail "no such file: $1"
    [ -f "$photo" ] || fail "not a file: $1"
    [ -r "$photo" ] || fail "cannot read $1 (no permission)"
    signature=$(head -c 8 -- "$photo" | od -An -tx1 | tr -d ' \n')
    case "$signature" in
    89504e470d0a1a0a) kind=png ;;
    ffd8ff*) kind=jpeg ;;
    *) fail "$1 is neither a PNG nor a JPEG image" ;;
    esac
fi

cd "$(dirname "$0")/.."
started=$(date +%s)
scripts/deps.sh --demo-build
packages_seconds=$(($(date +%s) - started))
# what runs the result (Wine above all) installs while the build goes on,
# where that asks for no password
mkdir -p build
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
    scripts/deps.sh --demo >build/demo-packages.log 2>&1 &
    installing=$!
else
    scripts/deps.sh --demo
    installing=""
fi
built=$(date +%s)
scripts/build.sh win64 Glissade glissade-host
build_seconds=$(($(date +%s) - built))
waited=$(date +%s)
if [ -n "$installing" ]; then
    wait $installing || { cat build/demo-packages.log; fail "the packages to run the demo could not be installed"; }
fi
waited_seconds=$(($(date +%s) - waited))

demo=build/demo
mkdir -p "$demo"
rm -f "$demo/original.png" "$demo/smoothed.png" "$demo/before-after.png"
# the host reads the photo under a plain name of ours; a JPEG becomes a PNG
# turned upright as its orientation tag says (the host would not turn it)
if [ -z "$photo" ]; then
    cp samples/noisy-coffee.png "$demo/original.png"
elif [ "$kind" = png ]; then
    cp -- "$photo" "$demo/original.png"
else
    cp -- "$photo" "$demo/original.jpg"
    convert "jpeg:$demo/original.jpg" -auto-orient "png:$demo/original.png" ||
        fail "ImageMagick could not read the JPEG file $1"
    rm -f "$demo/original.jpg"
fi

export WINEDEBUG=-all
export WINEPREFIX="$PWD/build/wineprefix"
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    scripts/wine-prefix.sh &&
    scripts/wine-run dist/win64/glissade-host.exe dist/win64/Glissade.8bf \
        "$1/original.png" "$1/smoothed.png" \
        --screenshot "$1/dialog.png" --radius 60 --screenshot "$1/dialog-radius-60.png" --apply' sh "$demo"
scripts/before-after.sh "$demo/original.png" "$demo/smoothed.png" "$demo/before-after.png" "after: radius 60"

echo "smoothed image: $demo/smoothed.png (radius 60), from ${photo:-samples/noisy-coffee.png}"
echo "before and after: $demo/before-after.png"
echo "the dialog: $demo/dialog.png, $demo/dialog-radius-60.png"
echo "== the demo took $(($(date +%s) - started)) s: packages to build $packages_seconds s, the build $build_seconds s" \
    "(the other packages installing meanwhile), then $waited_seconds s waiting for them"
