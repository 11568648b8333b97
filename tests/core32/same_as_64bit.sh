#!/bin/sh
# The command-line tool built as 32-bit x87 code, run under an emulator, and
# the 64-bit native tool must write the same bytes for the same image, mask
# and settings. PAM output holds the pixels as they are, with nothing to encode.
# usage: same_as_64bit.sh EMULATOR GLISSADE32 GLISSADE64 SAMPLE WORKDIR
set -eu
emulator="$1"; glissade32="$(realpath "$2")"; glissade64="$(realpath "$3")"
sample="$(realpath "$4")"; work="$5"
mkdir -p "$work"
cd "$work"

# Small crops keep the emulated runs short; a soft-edged mask and an alpha
# channel exercise the blend and the fourth plane.
convert "$sample" -crop 200x150+300+180 +repage -define png:color-type=2 image.png
convert "$sample" -crop 160x120+40+40 +repage image.pam
convert -size 200x150 gradient:black-white -rotate 90 -resize 200x150! -depth 8 \
    -define png:color-type=0 mask.png
convert image.png \( -size 200x150 radial-gradient:white-gray20 \) -alpha off \
    -compose copy_opacity -composite -define png:color-type=6 image-alpha.png
# 16 bits a channel: blurred at 16 bits, so that samples are not 8-bit values
# x 257 and their two bytes differ; a mask as fine
convert image.png -depth 16 -blur 0x0.8 -define png:bit-depth=16 -define png:color-type=2 image16.png
convert -size 200x150 gradient:black-white -rotate 90 -resize 200x150! -depth 16 \
    -define png:bit-depth=16 -define png:color-type=0 mask16.png

same() {  # name, input, options...
    name="$1"; input="$2"; shift 2
    "$emulator" "$glissade32" "$input" "out32-$name.pam" "$@" ||
        { echo "FAIL $name: the 32-bit run failed"; return 1; }
    "$glissade64" "$input" "out64-$name.pam" "$@" ||
        { echo "FAIL $name: the 64-bit run failed"; return 1; }
    convert "$input" "in-$name.pam"
    if cmp -s "in-$name.pam" "out64-$name.pam"; then
        echo "FAIL $name: the image came back unchanged"; return 1
    fi
    if ! cmp -s "out32-$name.pam" "out64-$name.pam"; then
        echo "FAIL $name: the 32-bit and 64-bit outputs differ"; return 1
    fi
    echo "ok $name"
}

status=0
same rgb image.png --radius 40 || status=1
same masked image.png --radius 60 --mask mask.png || status=1
same alpha image-alpha.png --radius 25 || status=1
same deep image16.png --radius 40 --mask mask16.png || status=1
same widest image.pam --radius 127 --detail 30 --threads 1 || status=1
exit $status
