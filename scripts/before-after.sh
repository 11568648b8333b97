#!/bin/sh
# Puts a photo and its smoothed copy side by side, each labelled, into one
# picture. A photo larger than 800 x 600 is shown as a crop of its middle at
# 100 %, so the pixels are seen as they are, never scaled.
#   scripts/before-after.sh BEFORE.png AFTER.png OUT.png [AFTER LABEL]
set -eu
before="$1" after="$2" out="$3" label="${4:-after}"
size=$(identify -format '%w %h' "png:$before")
width=${size% *} height=${size#* }
crop_width=$((width < 800 ? width : 800))
crop_height=$((height < 600 ? height : 600))
crop="${crop_width}x${crop_height}+$(((width - crop_width) / 2))+$(((height - crop_height) / 2))"
suffix=""
if [ "$crop_width" -lt "$width" ] || [ "$crop_height" -lt "$height" ]; then
    suffix=" (100 % crop)"
fi
# a font ImageMagick knows by name, where fontconfig offers one
font=$(convert -list font 2>/dev/null | awk '$1 == "Font:" && $2 == "DejaVu-Sans" { print "DejaVu-Sans"; exit }')
panel() {  # picture, label
    # ImageMagick reads % in a text as the start of an escape
    text=$(printf '%s' "$2" | sed 's/%/%%/g')
    convert "png:$1" -crop "$crop" +repage -background '#202020' -fill white ${font:+-font "$font"} \
        -pointsize 18 -gravity north -splice 0x30 -annotate +0+5 "$text" -depth 8 -strip "png:-"
}
if ! { panel "$before" "before$suffix" >"$out.before" && panel "$after" "$label$suffix" >"$out.after"; } 2>/dev/null; then
    # no font at all: the pictures without their labels
    convert "png:$before" -crop "$crop" +repage -depth 8 -strip "png:$out.before"
    convert "png:$after" -crop "$crop" +repage -depth 8 -strip "png:$out.after"
fi
convert "png:$out.before" \( "png:$out.after" -background "#202020" -splice 8x0 \) +append -depth 8 -strip "png:$out"
rm -f "$out.before" "$out.after"
