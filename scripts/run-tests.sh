#!/bin/sh
# Runs every test of the built trees; expects a display (scripts/test.sh gives
# it one). Fails when any test fails.
set -u
cd "$(dirname "$0")/.."
export WINEDEBUG=-all
export WINEPREFIX="$PWD/build/wineprefix"
export UBSAN_OPTIONS=print_stacktrace=1

status=0
# processor seconds of this script's finished children, beside the wall-clock time
cpu_seconds() { awk -v tick="$(getconf CLK_TCK)" '{ print int(($16 + $17) / tick) }' /proc/$$/stat; }
run() {  # name, folder under build/, extra ctest arguments...
    name="$1"; folder="$2"; shift 2
    echo "== testing $name"
    started=$(date +%s); cpu=$(cpu_seconds)
    (cd "build/$folder" && ctest --output-on-failure --timeout 600 "$@") || status=1
    echo "== tested $name in $(($(date +%s) - started)) s ($(($(cpu_seconds) - cpu)) s of processor time)"
}

scripts/wine-prefix.sh || status=1
runs32bit=yes
scripts/runs-32bit-code || runs32bit=no
if [ $runs32bit = yes ]; then
    scripts/wine-prefix.sh win32 || status=1
fi

run native native
echo "sanitizer tree: the fuzzers run in the native tree only, with sanitizers of their own"
run native-asan native-asan -j2 --exclude-regex '_fuzzer_'
if [ $runs32bit = yes ]; then
    run win32 win32
else
    echo "this machine runs no 32-bit code: 32-bit Windows tests skipped"
    run "win32 (static checks only)" win32
    echo "instead: the portable core as 32-bit x87 code under qemu-i386"
    run core32 core32/tests -j2
fi
run win64 win64

/usr/lib/wine/wineserver -w 2>/dev/null || true
[ $runs32bit = no ] || WINEPREFIX="$PWD/build/wineprefix32" /usr/lib/wine/wineserver -w 2>/dev/null || true
exit $status
