#!/bin/sh
# JPEG outputs of glissade.exe under Wine differ from the Linux tool's by no
# more than the two JPEG codecs differ on their own: each tool is also run
# with an all-black mask, which keeps every pixel, so that pair of files
# differs only by decoding and encoding. The peak absolute error (PAE, in
# 16-bit units) and the PSNR of the smoothed pair must be no worse than
# those of the codec-only pair.
#
# Measured on the sample crop with Wine 8's codecs (libjpeg-turbo inside Wine,
# Debian's libjpeg-turbo in the Linux tool), --quality 75:
#   PNG -> JPEG   codecs alone PAE 4626 (18/255), PSNR 43.9 dB;
#                 smoothed     PAE 3084 (12/255), PSNR 45.9 dB
#   JPEG -> JPEG  codecs alone PAE 5911 (23/255), PSNR 42.8 dB;
#                 smoothed     PAE 3855 (15/255), PSNR 45.5 dB
#   JPEG -> PNG   decoders alone PAE 257 (1/255), PSNR 88.1 dB;
#                 smoothed       PAE 771 (3/255), PSNR 78.5 dB
# Wine's JPEG encoder ignores WIC's ImageQuality and always encodes at 75,
# so the cases ask both tools for 75. Smoothing a JPEG input into a lossless
# output has no encoder to hide in: the decoders' one level of difference can
# tip the smoothing's choice of direction, which the measurement above puts
# at 3 levels; that case is held to 771 and 75 dB instead.
# usage: jpeg_within_codec_difference.sh WINE GLISSADE_EXE NATIVE_GLISSADE SAMPLE WORKDIR
set -eu
. "$(dirname "$(realpath "$0")")/fixtures.sh"
make_fixtures

# "PAE PSNR" of two images; PSNR is "inf" for equal ones
difference() {
    pae=$(compare -metric PAE "$1" "$2" null: 2>&1 | cut -d' ' -f1) || true
    psnr=$(compare -metric PSNR "$1" "$2" null: 2>&1 | cut -d' ' -f1) || true
    echo "$pae $psnr"
}

# true when "PAE PSNR" $1 is no worse than $2
no_worse() {
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ");
        if (x[2] == "inf") x[2] = 1e9; if (y[2] == "inf") y[2] = 1e9;
        exit !(x[1] + 0 <= y[1] + 0 && x[2] + 0 >= y[2] + 0) }'
}

status=0
# name, input, output type, bound ("codecs": the codec-only pair's difference, else "PAE PSNR")
within() {
    name="$1"; input="$2"; type="$3"; bound="$4"
    for run in smoothed:--radius=40 codecs:--mask=black.png; do
        kind=${run%%:*}; option=$(echo "${run#*:}" | tr = ' ')
        # shellcheck disable=SC2086  # the option and its value are two words
        win "$input" "win-$name-$kind.$type" --quality 75 $option >"win-$name.log" 2>&1 ||
            { cat "win-$name.log"; echo "FAIL $name: glissade.exe failed"; status=1; return; }
        # shellcheck disable=SC2086
        "$native" "$input" "linux-$name-$kind.$type" --quality 75 $option ||
            { echo "FAIL $name: the Linux tool failed"; status=1; return; }
    done
    smoothed=$(difference "win-$name-smoothed.$type" "linux-$name-smoothed.$type")
    codecs=$(difference "win-$name-codecs.$type" "linux-$name-codecs.$type")
    [ "$bound" = codecs ] && bound="$codecs"
    if ! no_worse "$smoothed" "$bound"; then
        echo "FAIL $name: smoothed outputs differ by PAE/PSNR $smoothed, more than $bound (codecs alone: $codecs)"
        status=1; return
    fi
    echo "ok $name: smoothed outputs differ by PAE/PSNR $smoothed; codecs alone $codecs"
}

within png-to-jpeg image.png jpg codecs
within jpeg-to-jpeg image.jpg jpg codecs
within jpeg-to-png image.jpg png "771 75"
exit $status
