#!/bin/sh
# The navigator's frame pushed into each corner by the test host under Wine:
# the preview inside its 2-pixel outline must hold exactly what the
# command-line tool makes of that 600 x 600 corner of the image.
# usage: corner_previews.sh WINE HOST PLUGIN GLISSADE SAMPLE WORKDIR
# (WINE runs programs of the plug-in's architecture)
set -eu
wine="$(realpath "$1")"; host="$(realpath "$2")"; plugin="$(realpath "$3")"
# a machine that cannot run programs of this architecture skips the test
"$wine" --can-run || exit 77
glissade="$(realpath "$4")"; sample="$(realpath "$5")"; work="$6"
mkdir -p "$work"
cd "$work"

# Wider and taller than the preview, with each corner unlike the others.
width=1000; height=700; radius=30
convert "$sample" -resize "${width}x${height}!" \( "$sample" -flop -resize "${width}x${height}!" \) \
    -compose difference -composite -define png:color-type=2 image.png

"$wine" "$host" "$plugin" image.png out.png --radius "$radius" \
    --pan left --pan up --screenshot top-left.png --pan right --screenshot top-right.png \
    --pan down --screenshot bottom-right.png --pan left --screenshot bottom-left.png --cancel >host.log 2>&1 || true
grep -q "filter result: -128" host.log || { cat host.log; echo "FAIL: the host run did not end with Cancel"; exit 1; }

status=0
corner() {  # name, image column, image row
    name="$1"; x="$2"; y="$3"
    [ -f "$name.png" ] || { cat host.log; echo "FAIL $name: no screenshot"; status=1; return; }
    convert image.png -crop "600x600+$x+$y" +repage -define png:color-type=2 "crop-$name.png"
    "$glissade" "crop-$name.png" "made-$name.png" --radius "$radius" ||
        { echo "FAIL $name: the command-line run failed"; status=1; return; }
    # the preview area starts at client (5, 21); its outline takes 2 pixels
    convert "$name.png" -crop 596x596+7+23 +repage "rgb:shown-$name.raw"
    convert "made-$name.png" -crop 596x596+2+2 +repage "rgb:made-$name.raw"
    if cmp -s "shown-$name.raw" "made-$name.raw"; then
        echo "ok $name"
    else
        echo "FAIL $name: the preview differs from the corner at ($x, $y)"; status=1
    fi
}
corner top-left 0 0
corner top-right $((width - 600)) 0
corner bottom-right $((width - 600)) $((height - 600))
corner bottom-left 0 $((height - 600))
exit $status
