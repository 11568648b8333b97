#!/bin/sh
# The plug-in's dialog in GIMP's own window: GIMP starts on a throwaway X
# server with the freshly built plug-in, opens a photo and runs the procedure
# interactively; the dialog must appear, its preview showing exactly what
# the command-line tool makes of the photo. Its picture is left in
# WORK/dialog.png.
#   dialog-test.sh 2 PLUGIN TOOL PHOTO WORK        GIMP 2.10 of this machine
#   dialog-test.sh 3 PLUGIN TOOL PHOTO WORK ROOT   GIMP 3 in the Debian 13 root ROOT
set -u
here="$(cd "$(dirname "$0")" && pwd)"
flavour="$1"; plugin="$2"; tool="$3"; photo="$4"; work="$5"; root="${6:-}"
if [ "$flavour" = 3 ] && [ ! -x "$plugin" ]; then
    echo "no GIMP 3 plug-in built (scripts/gimp3-build.sh): skipped"
    exit 77
fi
if [ "$flavour" = 3 ]; then
    inner="$work"; work="$root$inner"; config="GIMP/3.0"
else
    inner="$work"; config="GIMP/2.10"
fi
rm -rf "$work"; mkdir -p "$work/home/.config/$config/plug-ins/glissade"
cp "$plugin" "$work/home/.config/$config/plug-ins/glissade/glissade"
cp "$photo" "$work/photo.png"

# a display of our own, reached from the root through the abstract socket
display=:$((40 + $$ % 50))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
xvfb=$!
gimp=""
cleanup() {
    [ -z "$gimp" ] || kill "$gimp" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    # the plug-ins GIMP started end as their pipes close
    [ "$flavour" != 3 ] || ! mountpoint -q "$root/proc" || umount -l "$root/proc"
}
trap cleanup EXIT
sleep 2

if [ "$flavour" = 3 ]; then
    mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
    chroot "$root" env -i HOME="$inner/home" PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" \
        gimp-3.0 -n -d -f --batch-interpreter=plug-in-script-fu-eval -b "
(let ((image (car (gimp-file-load RUN-NONINTERACTIVE \"$inner/photo.png\"))))
  (gimp-display-new image)
  (plug-in-glissade #:run-mode RUN-INTERACTIVE #:image image
                    #:drawables (vector (vector-ref (car (gimp-image-get-layers image)) 0)) #:radius 40))" \
        >"$work/gimp.log" 2>&1 &
else
    HOME="$work/home" DISPLAY="$display" gimp-2.10 -n -d -f -b "
(let ((image (car (gimp-file-load RUN-NONINTERACTIVE \"$inner/photo.png\" \"$inner/photo.png\"))))
  (gimp-display-new image)
  (plug-in-glissade RUN-INTERACTIVE image (car (gimp-image-get-active-drawable image)) 40))" \
        >"$work/gimp.log" 2>&1 &
fi
gimp=$!

# the dialog's window, named after the plug-in: the largest of that name
# (GTK also names a small leader window so)
dialog_window() {
    DISPLAY="$display" xwininfo -root -tree 2>/dev/null |
        awk '/"Glissade"/ { split($0, parts, ")  *"); split(parts[2], size, "[x+]");
                            if (size[1] * size[2] > best) { best = size[1] * size[2]; window = $1 } }
             END { if (best > 10000) print window }'
}
window=""
for second in $(seq 1 180); do
    window=$(dialog_window)
    [ -z "$window" ] || break
    sleep 1
done
if [ -z "$window" ]; then
    echo "FAILED: no Glissade dialog appeared within 180 s (log: $work/gimp.log)"
    exit 1
fi
# the preview draws a moment after the dialog shows
sleep 8
DISPLAY="$display" import -window "$window" "$work/dialog.png" || { echo "FAILED: no picture of the dialog"; exit 1; }
# the preview shows the top left corner of the photo, smoothed at radius 40
"$tool" "$work/photo.png" "$work/smoothed.png" --radius 40 >/dev/null || { echo "FAILED: the tool on the photo"; exit 1; }
if ! /usr/bin/python3 "$here/images.py" preview "$work/dialog.png" "$work/smoothed.png" "$work/photo.png" 200; then
    echo "FAILED: the dialog's preview does not show the smoothed photo ($work/dialog.png)"
    exit 1
fi
echo "passed: the dialog opened, its preview showing the tool's result ($work/dialog.png)"
