#!/bin/sh
# The pictures in docs/, as a user meets the product: a fresh Wine prefix with
# an editor whose plug-in folder is where editors keep it, the installer
# finding it and installing there, then the installed plug-in's dialog on a
# photo-like image, each shot taken after the preview settled; last, the
# dialog on an 800 x 600 screen.
# Run after scripts/build.sh (or name the folder of the Windows deliverables).
# usage: tools/docs/make-docs-pictures.sh [DIST]   (default dist/win64)
set -eu
cd "$(dirname "$0")/../.."
root="$PWD"
dist="$(realpath "${1:-dist/win64}")"
for tool in xdotool xwd import; do
    command -v "$tool" >/dev/null || apt-get install -y --no-install-recommends xdotool x11-apps imagemagick >/dev/null
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEPREFIX="$work/prefix"
mkdir -p "$WINEPREFIX"

# the sample photo, larger than the preview and with fresh sensor noise
convert samples/noisy-photo.png -resize 1280x840! -attenuate 0.5 +noise Gaussian \
    -define png:color-type=2 "$work/photo.png"

editor="Larkspur Paint"
cat >"$work/session.sh" <<SESSION
set -eu
wine=/usr/lib/wine/wine64
\$wine reg add 'HKCU\\Software\\Wine\\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
# an editor that keeps its plug-ins under Program Files and says so in the registry
mkdir -p "$WINEPREFIX/drive_c/Program Files/$editor/Plug-ins"
\$wine reg add 'HKCU\\Software\\Adobe\\Photoshop\\Settings' /v PluginPath /t REG_SZ \
    /d 'C:\\Program Files\\$editor\\Plug-ins\\' /f >/dev/null 2>&1

\$wine "$dist/GlissadeSetup.exe" &
setup=\$(xdotool search --sync --name 'Oakhurst Plugins : Installation' | head -n 1)
sleep 2
import -window "\$setup" "$root/docs/installer-choice.png"
# unticked, the prompt says why Install is gone; ticked again for the install
xdotool mousemove --window "\$setup" 296 106 click 1
sleep 1
import -window "\$setup" "$root/docs/installer-unticked.png"
xdotool mousemove --window "\$setup" 296 106 click 1
sleep 1
# the Install button, then the Finish button of the completion page
xdotool mousemove --window "\$setup" 400 281 click 1
sleep 2
import -window "\$setup" "$root/docs/installer-completed.png"
xdotool mousemove --window "\$setup" 460 281 click 1
wait
plugin="$WINEPREFIX/drive_c/Program Files/$editor/Plug-ins/Oakhurst/Glissade.8bf"
test -f "\$plugin" || { echo "the installer wrote no plug-in" >&2; exit 1; }

cd "$work"
\$wine "$dist/glissade-host.exe" "\$plugin" photo.png smoothed.png \
    --radius 60 --pan right --pan down --screenshot "$root/docs/main-dialog.png" \
    --radius 100 --screenshot "$root/docs/preview-meter-100.png" \
    --radius 40 --screenshot "$root/docs/preview-meter-40.png" --apply >host.log
/usr/lib/wine/wineserver -w
SESSION
xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/session.sh"

# The same prefix on a small screen: the warning, then the whole dialog's
# top left corner on the screen.
cat >"$work/small.sh" <<SESSION
set -eu
cd "$work"
/usr/lib/wine/wine64 "$dist/glissade-host.exe" \
    "$WINEPREFIX/drive_c/Program Files/$editor/Plug-ins/Oakhurst/Glissade.8bf" photo.png small.png \
    --screenshot small-client.png --undo 1 --redo 1 --cancel >small.log 2>&1 &
warning=\$(xdotool search --sync --name 'Warning!' | head -n 1)
sleep 1
xwd -root -silent | convert xwd:- "$root/docs/small-screen-warning.png"
xdotool windowfocus "\$warning" key Return
until grep -q 'dialog: screenshot' small.log; do sleep 0.2; done
xwd -root -silent | convert xwd:- "$root/docs/small-screen-800x600.png"
wait || true
/usr/lib/wine/wineserver -w
SESSION
xvfb-run -a -s "-screen 0 800x600x24" sh "$work/small.sh"
echo "written: docs/installer-choice.png, docs/installer-unticked.png, docs/installer-completed.png,"
echo "         docs/main-dialog.png,"
echo "         docs/preview-meter-100.png, docs/preview-meter-40.png,"
echo "         docs/small-screen-warning.png, docs/small-screen-800x600.png"
