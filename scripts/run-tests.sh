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

# Where this machine runs no 32-bit code, the win32 tree's tests run in an
# emulated machine that does, beside the other trees' tests.
if [ $runs32bit = no ]; then
    echo "== testing win32 in an emulated machine (scripts/test-win32-in-guest.sh), beside the others"
    guest_started=$(date +%s)
    scripts/test-win32-in-guest.sh >build/guest32.log 2>&1 &
    guest=$!
fi

run native native
echo "sanitizer tree: the fuzzers run in the native tree only, with sanitizers of their own"
run native-asan native-asan -j2 --exclude-regex '_fuzzer_'
if [ $runs32bit = yes ]; then
    run win32 win32
else
    echo "this machine runs no 32-bit code: here the win32 tree's Windows tests report themselves skipped"
    run "win32 (on this machine: static checks)" win32
    echo "and the portable core as 32-bit x87 code under qemu-i386"
    run core32 core32/tests -j2
fi
run win64 win64

if [ $runs32bit = no ]; then
    guest_status=0
    wait "$guest" || guest_status=$?
    cat build/guest32.log
    [ $guest_status -eq 0 ] || status=1
    echo "== tested win32 in the emulated machine in $(($(date +%s) - guest_started)) s (exit $guest_status)"
fi

/usr/lib/wine/wineserver -w 2>/dev/null || true
[ $runs32bit = no ] || WINEPREFIX="$PWD/build/wineprefix32" /usr/lib/wine/wineserver -w 2>/dev/null || true
exit $status
