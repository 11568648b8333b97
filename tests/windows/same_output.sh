#!/bin/sh
# The plug-in, applied by the test host under Wine with the radius set by
# dragging the dialog's knob, and the command-line tool must give the same
# pixels for the same image, mask and radius.
# usage: same_output.sh WINE HOST PLUGIN GLISSADE SAMPLE WORKDIR
# (WINE runs programs of the plug-in's architecture)
set -eu
wine="$(realpath "$1")"; host="$(realpath "$2")"; plugin="$(realpath "$3")"
# a machine that cannot run programs of this architecture skips the test
"$wine" --can-run || exit 77
glissade="$(realpath "$4")"; sample="$(realpath "$5")"; work="$6"
mkdir -p "$work"
cd "$work"

# A smaller crop keeps the run short; a mask with a soft edge and an alpha
# channel exercise the blend and the fourth plane.
convert "$sample" -crop 240x180+300+180 +repage -define png:color-type=2 image.png
convert -size 240x180 gradient:black-white -rotate 90 -resize 240x180! -depth 8 \
    -define png:color-type=0 mask.png
convert image.png \( -size 240x180 radial-gradient:white-gray20 \) -alpha off \
    -compose copy_opacity -composite -define png:color-type=6 image-alpha.png

same() {  # name, raw format, radius, input, [mask]; the host drags the dialog's knob to the radius
    name="$1"; format="$2"; radius="$3"; input="$4"; mask="${5:-}"
    if [ -n "$mask" ]; then set -- --mask "$mask"; else set --; fi
    "$wine" "$host" "$plugin" "$input" "host-$name.png" --radius "$radius" "$@" >"host-$name.log" 2>&1 ||
        { cat "host-$name.log"; echo "FAIL $name: the host run failed"; return 1; }
    "$glissade" "$input" "cli-$name.png" --radius "$radius" "$@" ||
        { echo "FAIL $name: the command-line run failed"; return 1; }
    convert "host-$name.png" "$format:host-$name.raw"
    convert "cli-$name.png" "$format:cli-$name.raw"
    convert "$input" "$format:in-$name.raw"
    if cmp -s "in-$name.raw" "host-$name.raw"; then
        echo "FAIL $name: the plug-in left the image unchanged"; return 1
    fi
    if ! cmp -s "host-$name.raw" "cli-$name.raw"; then
        echo "FAIL $name: the outputs differ"; return 1
    fi
    echo "ok $name"
}

status=0
same rgb rgb 40 image.png || status=1
same masked rgb 60 image.png mask.png || status=1
same alpha rgba 25 image-alpha.png || status=1
exit $status
