#!/bin/sh
# glissade.exe under Wine gives the pixels the Linux tool gives for the same
# image, mask and settings, in the lossless types at 8 and 16 bits, and
# writes them at the depth and with the channels the Linux tool does.
# usage: same_as_linux.sh WINE GLISSADE_EXE NATIVE_GLISSADE SAMPLE WORKDIR
set -eu
. "$(dirname "$(realpath "$0")")/fixtures.sh"
make_fixtures

status=0
# name, Windows input, Linux input (the same pixels), output type, options...
same() {
    name="$1"; winput="$2"; linput="$3"; type="$4"; shift 4
    win "$winput" "win-$name.$type" --radius 40 "$@" >"win-$name.log" 2>&1 ||
        { cat "win-$name.log"; echo "FAIL $name: glissade.exe failed"; status=1; return; }
    "$native" "$linput" "linux-$name.$type" --radius 40 "$@" ||
        { echo "FAIL $name: the Linux tool failed"; status=1; return; }
    if [ "$(shape "win-$name.$type")" != "$(shape "linux-$name.$type")" ]; then
        echo "FAIL $name: written as $(shape "win-$name.$type"), the Linux tool's as $(shape "linux-$name.$type")"
        status=1; return
    fi
    pixels "win-$name.$type" win.raw; pixels "linux-$name.$type" linux.raw; pixels "$linput" input.raw
    if cmp -s input.raw linux.raw; then
        echo "FAIL $name: the image came back unchanged"; status=1; return
    fi
    cmp -s win.raw linux.raw || { echo "FAIL $name: the pixels differ"; status=1; return; }
    echo "ok $name"
}

same png8 image.png image.png png
same png8-mask image.png image.png png --mask mask.png
same png8-alpha image-alpha.png image-alpha.png png
same palette palette.png palette.png png
same palette-alpha palette-alpha.png palette-alpha.png png
same png16 image16.png image16.png png
same png16-alpha-mask16 image16-alpha.png image16-alpha.png png --mask mask16.png
same png16-to-8 image16.png image16.png png --depth 8
same tiff8 image.tif image.tif tif
same tiff8-mask image.tif image.tif tif --mask mask.png
same tiff16 image16.tif image16.tif tif
same tiff16-mask16 image16.tif image16.tif tif --mask mask16.png
same png16-to-tiff16 image16.png image16.png tif
# BMP is read by the Windows build only: the Linux tool reads the same pixels from PNG
same bmp-to-png image.bmp image.png png --mask mask.png
exit $status
