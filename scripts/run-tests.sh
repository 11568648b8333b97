#!/bin/sh
# Runs every test of the built trees; expects a display (scripts/test.sh gives
# it one). Fails when any test fails.
set -u
cd "$(dirname "$0")/.."
export WINEDEBUG=-all
export WINEPREFIX="$PWD/build/wineprefix"

scripts/wine-prefix.sh
status=0
for tree in native win32 win64; do
    echo "== testing $tree"
    (cd "build/$tree" && ctest --output-on-failure --timeout 600) || status=1
done
/usr/lib/wine/wineserver -w 2>/dev/null || true
exit $status
