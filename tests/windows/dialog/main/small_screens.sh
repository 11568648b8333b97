#!/bin/sh
# The filter dialog on screens smaller than it wants: each size gets an X
# display and a Wine prefix of its own, since one Wine session keeps the
# screen of the display it started on.
# usage: small_screens.sh WINE TESTS WORKDIR WIDTHxHEIGHT...
# (WINE runs programs of the tests' architecture)
set -eu
wine="$(realpath "$1")"; tests="$(realpath "$2")"; work="$3"; shift 3
# a machine that cannot run programs of this architecture skips the test
"$wine" --can-run || exit 77
mkdir -p "$work"
status=0
for size in "$@"; do
    export WINEPREFIX="$(realpath "$work")/prefix-$size" WINEDEBUG=-all
    export WINE32PREFIX="$WINEPREFIX"  # the 32-bit runner's own name for it
    mkdir -p "$WINEPREFIX"
    GLISSADE_SCREEN="$size" xvfb-run -a -s "-screen 0 ${size}x24" sh -c '
        "$1" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        timeout 300 "$1" "$2" --gtest_filter="MainDialogTest.WindowStaysInsideTheWorkAreaOfAnyScreen:MainDialogTest.EnterAppliesAndEscCancels"
        code=$?
        /usr/lib/wine/wineserver -w
        exit $code' sh "$wine" "$tests" >"$work/$size.log" 2>&1 || status=1
    if [ $status -ne 0 ]; then cat "$work/$size.log"; echo "FAIL at $size"; exit 1; fi
    echo "ok $size"
done
