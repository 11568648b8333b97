#!/bin/sh
# Makes the release bundle dist/Glissade-<version>-windows.zip from what
# scripts/build.sh left behind: both plug-ins, both installers, both builds of
# the command-line tool, the help file and a read-me for users. The version is the one in resources/ProductVersion.h.
# DIST and BUILD name other folders for the built files (default: dist, build).
set -eu
cd "$(dirname "$0")/.."

DIST="${DIST:-dist}"
BUILD="${BUILD:-build}"
VERSION=$(sed -n 's/^#define GLISSADE_VERSION "\(.*\)"$/\1/p' resources/ProductVersion.h)
[ -n "$VERSION" ] || { echo "no version in resources/ProductVersion.h" >&2; exit 1; }
NAME="Glissade-$VERSION-windows"

HELP=""
for tree in win32 win64; do
    [ -f "$BUILD/$tree/plugin/help/Glissade.chm" ] && HELP="$BUILD/$tree/plugin/help/Glissade.chm" && break
done
missing=""
for file in "$DIST/win32/Glissade.8bf" "$DIST/win32/GlissadeSetup.exe" "$DIST/win32/glissade.exe" \
            "$DIST/win64/Glissade.8bf" "$DIST/win64/GlissadeSetup.exe" "$DIST/win64/glissade.exe"; do
    [ -f "$file" ] || missing="$missing $file"
done
[ -n "$HELP" ] || missing="$missing $BUILD/win32/plugin/help/Glissade.chm"
if [ -n "$missing" ]; then
    echo "missing:$missing" >&2
    echo "run scripts/build.sh first" >&2
    exit 1
fi

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
mkdir -p "$STAGE/$NAME/32-bit" "$STAGE/$NAME/64-bit"
cp "$DIST/win32/Glissade.8bf" "$DIST/win32/GlissadeSetup.exe" "$DIST/win32/glissade.exe" "$STAGE/$NAME/32-bit/"
cp "$DIST/win64/Glissade.8bf" "$DIST/win64/GlissadeSetup.exe" "$DIST/win64/glissade.exe" "$STAGE/$NAME/64-bit/"
cp "$HELP" "$STAGE/$NAME/Glissade.chm"
sed "s/@VERSION@/$VERSION/" > "$STAGE/$NAME/READ-ME.txt" <<'TEXT'
Oakhurst Glissade @VERSION@
==========================

Glissade is an edge-preserving smoothing filter for Photoshop-compatible
image editors on Windows. It removes noise and evens out surfaces while
keeping edges sharp. After installing, it is in your editor's filter menu
under Oakhurst > Glissade.

Which files you need
--------------------

  32-bit\   for 32-bit editors
  64-bit\   for 64-bit editors (most editors of recent years)

If you are not sure which one your editor is, its About box usually says.

Installing with the installer
-----------------------------

1. Close your editor.
2. Run GlissadeSetup.exe from the folder that matches your editor.
3. Choose the plug-in folder it proposes for your editor, or browse to
   another one, and let it copy the plug-in there.
4. Start the editor again.

Installing by hand
------------------

1. Close your editor.
2. Copy Glissade.8bf from the folder that matches your editor into the
   editor's plug-in folder, for example
   C:\Program Files\<Editor>\Plug-ins\Oakhurst\
3. Start the editor again.

Help
----

Glissade.chm is the user's guide. The filter's dialog opens the same guide
from its help button.

Glissade works on RGB images, with or without transparency and selections.

Smoothing files from the command line
-------------------------------------

glissade.exe smooths image files without an editor, exactly as the filter's
Apply does. Either build works on 64-bit Windows; 32-bit Windows needs the
one in 32-bit\. Open a command prompt in the folder of your photos and run,
for example:

  "C:\Glissade\64-bit\glissade.exe" photo.jpg photo-smooth.jpg --radius 40
  "C:\Glissade\64-bit\glissade.exe" *.jpg --out-dir smoothed

The second line smooths every JPEG file of the folder into the folder
"smoothed", under the same names. It reads and writes PNG, JPEG, TIFF and
BMP files (RGB, with or without transparency), 8 bits a channel, and 16 bits
a channel for PNG and TIFF. --mask takes a gray image of the same size:
black keeps a pixel, white smooths it fully. glissade.exe --help lists every
option and says which metadata are carried into the output. An output is
written in full under a temporary name and only then put in place, so a
failed run never leaves a broken file; the exit code is 0 when every file
was smoothed, 1 when some file failed and 2 for a wrong command line.
TEXT
# the read-me is for Windows users: line ends as Notepad expects them
sed -i 's/$/\r/' "$STAGE/$NAME/READ-ME.txt"

mkdir -p "$DIST"
ZIP="$(cd "$DIST" && pwd)/$NAME.zip"
rm -f "$ZIP"
(cd "$STAGE" && zip -q -r -X "$ZIP" "$NAME")
echo "made $DIST/$NAME.zip"
