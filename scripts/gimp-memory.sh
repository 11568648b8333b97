#!/bin/sh
# Measures what the GIMP 2.10 plug-in costs on big images: GIMP's console makes
# an RGB image of WIDTH x HEIGHT (a gradient with noise), smooths it through
# plug-in-glissade and reports the plug-in process's peak resident memory
# (VmHWM) and about how long it ran (sampled twice a second). Run it for two heights: the peak
# follows the width, not the height. With TOOL, the image is also saved
# before it is smoothed and the tool's time on it is reported beside.
#   scripts/gimp-memory.sh PLUGIN WIDTH HEIGHT [RADIUS [TOOL]]
set -eu
plugin="$1"; width="$2"; height="$3"; radius="${4:-40}"; tool="${5:-}"
work=$(mktemp -d)
work_input="$work/input.png"
save=""
[ -z "$tool" ] || save="(gimp-file-save RUN-NONINTERACTIVE image layer \"$work_input\" \"$work_input\")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/GIMP/2.10/plug-ins/glissade"
cp "$plugin" "$work/home/.config/GIMP/2.10/plug-ins/glissade/glissade"

# the plug-in's peak, read while it runs
(
    peak=0
    while [ ! -f "$work/done" ]; do
        for status in /proc/[0-9]*/status; do
            grep -q '^Name:.glissade$' "$status" 2>/dev/null || continue
            hwm=$(awk '/^VmHWM/ { print $2 }' "$status" 2>/dev/null || true)
            [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm && echo "$peak" >"$work/peak"
            [ -f "$work/first" ] || date +%s.%N >"$work/first"
            date +%s.%N >"$work/last"
        done
        sleep 0.5
    done
) &
HOME="$work/home" gimp-console-2.10 -i -d -f -b "
(let* ((image (car (gimp-image-new $width $height RGB)))
       (layer (car (gimp-layer-new image $width $height RGB-IMAGE \"photo\" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer image layer 0 0)
  (gimp-context-set-foreground '(40 90 160)) (gimp-context-set-background '(230 200 120))
  (gimp-drawable-edit-gradient-fill layer GRADIENT-LINEAR 0 FALSE 1 0 TRUE 0 0 $width $height)
  (plug-in-hsv-noise RUN-NONINTERACTIVE image layer 2 3 10 20)
  $save
  (plug-in-glissade RUN-NONINTERACTIVE image layer $radius))" \
    -b '(gimp-quit 0)' >"$work/gimp.log" 2>&1
touch "$work/done"; wait
[ -f "$work/peak" ] || { cat "$work/gimp.log"; echo "the plug-in never ran"; exit 1; }
echo "$width x $height at radius $radius: the plug-in ran about $(awk -v a="$(cat "$work/first")" -v b="$(cat "$work/last")" 'BEGIN { printf "%.1f", b - a }') s," \
    "its peak resident memory $(($(cat "$work/peak") / 1024)) MiB"
if [ -n "$tool" ]; then
    started=$(date +%s.%N)
    "$tool" "$work_input" "$work/tool.png" --radius "$radius" >/dev/null
    echo "the tool on the same image, read and written as PNG: $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s"
fi
