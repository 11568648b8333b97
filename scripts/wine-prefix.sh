#!/bin/sh
# Prepares the Wine prefix of the build: created once, with windows closing
# at once without a window manager.
set -eu
cd "$(dirname "$0")/.."
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$PWD/build/wineprefix}"
if [ ! -f "$WINEPREFIX/.glissade-ready" ]; then
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$WINEPREFIX/.glissade-ready"
fi
