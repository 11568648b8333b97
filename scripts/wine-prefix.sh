#!/bin/sh
# Prepares a Wine prefix of the build: created once, with windows closing
# at once without a window manager.
# usage: wine-prefix.sh [win32]   (without an argument: the 64-bit prefix)
set -eu
cd "$(dirname "$0")/.."
export WINEDEBUG=-all
if [ "${1:-}" = win32 ]; then
    export WINEARCH=win32
    export WINEPREFIX="${WINE32PREFIX:-$PWD/build/wineprefix32}"
    wine=/usr/lib/wine/wine
else
    export WINEPREFIX="${WINEPREFIX:-$PWD/build/wineprefix}"
    wine=/usr/lib/wine/wine64
fi
if [ ! -f "$WINEPREFIX/.glissade-ready" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$WINEPREFIX/.glissade-ready"
fi
