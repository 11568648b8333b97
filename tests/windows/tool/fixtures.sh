# Sourced by the Windows tool's tests: the two tools and small images made
# from the sample photo, and the comparison of two images' pixels.
# usage: . fixtures.sh WINE GLISSADE_EXE NATIVE_GLISSADE SAMPLE WORKDIR
wine="$(realpath "$1")"; exe="$(realpath "$2")"
# a machine that cannot run programs of this architecture skips the test
"$wine" --can-run || exit 77
native="$(realpath "$3")"; sample="$(realpath "$4")"; work="$5"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# Wine takes Unix names as UTF-8 under a UTF-8 locale
export LC_ALL=C.UTF-8

win() { "$wine" "$exe" "$@"; }

# 8-bit RGB and RGBA, and both as palette images; 16-bit samples whose two bytes differ (a swapped byte
# order shows); a gray mask with a soft edge at 8 and 16 bits; an all-black
# mask, which keeps every pixel, so a run with it only decodes and encodes.
make_fixtures() {
    convert "$sample" -crop 240x180+300+180 +repage -define png:color-type=2 image.png
    convert image.png \( -size 240x180 radial-gradient:white-gray20 \) -alpha off \
        -compose copy_opacity -composite -define png:color-type=6 image-alpha.png
    convert image.png -depth 16 -evaluate add 123 -define png:color-type=2 image16.png
    convert image-alpha.png -depth 16 -evaluate add 123 -define png:color-type=6 image16-alpha.png
    convert image.png -colors 200 PNG8:palette.png
    convert image-alpha.png -channel A -threshold 50% +channel -colors 64 PNG8:palette-alpha.png
    convert image.png -compress lzw image.tif
    convert image16.png -compress zip image16.tif
    convert image.png -type truecolor BMP3:image.bmp
    convert image.png -quality 92 image.jpg
    convert -size 240x180 gradient:black-white -rotate 90 -resize 240x180! -depth 8 \
        -define png:color-type=0 mask.png
    convert mask.png -depth 16 -evaluate add 77 mask16.png
    convert -size 240x180 xc:black -depth 8 -define png:color-type=0 black.png
}

# The pixels of an image as 16-bit RGBA, whatever its depth and channels.
pixels() { convert "$1" -depth 16 rgba:"$2"; }

# "depth channels" of an image file.
shape() { identify -format '%z %[channels]' "$1"; }
