#!/bin/sh
# The plug-in in the real editor: GIMP's console runs Script-Fu in batch mode
# with a throwaway HOME that holds the freshly built plug-in, and each result
# is held against the command-line tool's output on the same file.
#   gimp-tests.sh 2 PLUGIN TOOL WORK         GIMP 2.10 of this machine
#   gimp-tests.sh 3 PLUGIN TOOL WORK ROOT    GIMP 3 in the Debian 13 root ROOT;
#                                            WORK is made inside it
# PLUGIN is the built plug-in program, TOOL the built command-line tool.
# Fails naming every case that failed.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
flavour="$1"; plugin="$2"; tool="$3"; work="$4"; root="${5:-}"

if [ "$flavour" = 3 ] && [ ! -x "$plugin" ]; then
    echo "no GIMP 3 plug-in built (scripts/gimp3-build.sh makes the root and builds it): skipped"
    exit 77
fi
if [ "$flavour" = 3 ]; then
    # paths as the root sees them, and as this machine sees them
    inner="$work"
    work="$root$inner"
    config="GIMP/3.0"
else
    inner="$work"
    config="GIMP/2.10"
fi
rm -rf "$work"; mkdir -p "$work/home/.config/$config/plug-ins/glissade"
cp "$plugin" "$work/home/.config/$config/plug-ins/glissade/glissade"
/usr/bin/python3 "$here/images.py" make "$work" || exit 1

status=0
failed() { echo "FAILED: $*"; status=1; }
passed() { echo "passed: $*"; }

# Runs Script-Fu in the editor's console; its output goes to $work/$1.log.
gimp_batch() {  # log name, Script-Fu
    if [ "$flavour" = 3 ]; then
        mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
        timeout 600 chroot "$root" env -i HOME="$inner/home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
            gimp-console-3.0 -i -d -f --quit --batch-interpreter=plug-in-script-fu-eval -b "$2" \
            >"$work/$1.log" 2>&1
    else
        HOME="$work/home" timeout 600 gimp-console-2.10 -i -d -f -b "$2" -b '(gimp-quit 0)' >"$work/$1.log" 2>&1
    fi
}

# Script-Fu of each GIMP: open a file, smooth its layer, save, select.
if [ "$flavour" = 3 ]; then
    prelude='
(define (open file) (car (gimp-file-load RUN-NONINTERACTIVE file)))
(define (layer-of image) (vector-ref (car (gimp-image-get-layers image)) 0))
(define (smooth image radius)
  (plug-in-glissade #:run-mode RUN-NONINTERACTIVE #:image image #:drawables (vector (layer-of image)) #:radius radius))
(define (save image file) (gimp-file-save RUN-NONINTERACTIVE image file -1))
(define float-precision PRECISION-FLOAT-NON-LINEAR)
(define u16-precision PRECISION-U16-NON-LINEAR)'
else
    prelude='
(define (open file) (car (gimp-file-load RUN-NONINTERACTIVE file file)))
(define (layer-of image) (car (gimp-image-get-active-drawable image)))
(define (smooth image radius) (plug-in-glissade RUN-NONINTERACTIVE image (layer-of image) radius))
(define (save image file) (gimp-file-save RUN-NONINTERACTIVE image (layer-of image) file file))
(define float-precision PRECISION-FLOAT-GAMMA)
(define u16-precision PRECISION-U16-GAMMA)'
fi
prelude="$prelude"'
(define (smooth-file in out radius)
  (let ((image (open in))) (smooth image radius) (save image out) (gimp-image-delete image)))
(define (smooth-selected in out radius select)
  (let ((image (open in))) (select image) (smooth image radius) (save image out) (gimp-image-delete image)))
(define (smooth-as-float in out radius)
  (let ((image (open in)))
    (gimp-image-convert-precision image float-precision)
    (smooth image radius)
    (gimp-image-convert-precision image u16-precision)
    (save image out) (gimp-image-delete image)))'

# Lossless equality: each smoothed file against the tool's output.
cases="rgb8:40 rgb8:12 rgba8:40 rgba8:12 rgb16:40"
script="$prelude"
for case in $cases; do
    name=${case%:*}; radius=${case#*:}
    "$tool" "$work/$name.png" "$work/tool-$name-$radius.png" --radius "$radius" >/dev/null || failed "the tool on $case"
    script="$script
(smooth-file \"$inner/$name.png\" \"$inner/gimp-$name-$radius.png\" $radius)"
done
# A 32-bit float image goes through the 16-bit path: from 16-bit samples and
# back to them, exactly the tool's 16-bit pixels
script="$script
(smooth-as-float \"$inner/rgb16.png\" \"$inner/gimp-float.png\" 40)"
# Selections: a rectangle, and a feathered ellipse
rectangle="30 20 70 50"
script="$script
(smooth-selected \"$inner/rgb8.png\" \"$inner/gimp-rectangle.png\" 40
  (lambda (image) (gimp-image-select-rectangle image CHANNEL-OP-REPLACE $rectangle)))
(smooth-selected \"$inner/rgb8.png\" \"$inner/gimp-ellipse.png\" 40
  (lambda (image) (gimp-context-set-feather TRUE) (gimp-context-set-feather-radius 24 24)
    (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 30 20 100 80)))"
gimp_batch smoothing "$script"

for case in $cases; do
    name=${case%:*}; radius=${case#*:}
    if [ ! -f "$work/gimp-$name-$radius.png" ]; then
        failed "$name at radius $radius: GIMP saved nothing (log: $work/smoothing.log)"
    elif /usr/bin/python3 "$here/images.py" equal "$work/gimp-$name-$radius.png" "$work/tool-$name-$radius.png"; then
        passed "$name at radius $radius equals the tool's output"
    else
        failed "$name at radius $radius differs from the tool's output"
    fi
done
if [ -f "$work/gimp-float.png" ] && /usr/bin/python3 "$here/images.py" equal "$work/gimp-float.png" "$work/tool-rgb16-40.png"; then
    passed "a float image, through the 16-bit path, equals the tool's 16-bit output"
else
    failed "a float image differs from the tool's 16-bit output (log: $work/smoothing.log)"
fi
if /usr/bin/python3 "$here/images.py" rectangle "$work/rgb8.png" "$work/tool-rgb8-40.png" "$work/gimp-rectangle.png" $rectangle; then
    passed "a rectangle selection: the whole image's result inside, the original outside"
else
    failed "a rectangle selection"
fi
if /usr/bin/python3 "$here/images.py" between "$work/rgb8.png" "$work/tool-rgb8-40.png" "$work/gimp-ellipse.png"; then
    passed "a feathered ellipse: every pixel between the original and the smoothed one"
else
    failed "a feathered ellipse"
fi

# Bad input: a radius out of range is refused with a message, and the
# editor carries on (no crash of the plug-in)
for radius in 101 -1; do
    gimp_batch "radius$radius" "$prelude
(let ((image (open \"$inner/rgb8.png\"))) (smooth image $radius))"
    log="$work/radius$radius.log"
    if grep -qi "crash" "$log"; then
        failed "radius $radius: the plug-in crashed (log: $log)"
    elif grep -q "between 0 and 100\|out of range" "$log" && grep -q -e "$radius" "$log"; then
        passed "radius $radius refused: $(grep -m1 "between 0 and 100\|out of range" "$log" | cut -c1-160)"
    else
        failed "radius $radius: no message refusing it (log: $log)"
    fi
done
[ "$flavour" != 3 ] || ! mountpoint -q "$root/proc" || umount "$root/proc"
exit $status
