#!/bin/sh
# Builds the trees: native (portable code, tools, unit tests), the Windows
# deliverables for i686 and x86_64 into dist/win32 and dist/win64, the native
# test programs with address and undefined-behaviour sanitizers, and, where
# this machine runs no 32-bit code, the portable core as 32-bit Linux code.
# Given a tree and targets, configures that tree alone, as the full build
# does, and builds only those targets (the main job's way: the full build
# later finds them built).
#   scripts/build.sh [win32|win64|native TARGET...]
set -eu
cd "$(dirname "$0")/.."

JOBS="${JOBS:-$(nproc)}"
SANITIZERS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
configure() {  # tree, extra cmake arguments...
    tree="$1"; shift
    cmake -S . -B "build/$tree" -DCMAKE_BUILD_TYPE=Release -DGLISSADE_WERROR=ON "$@" >"build/$tree.configure.log" 2>&1 ||
        { cat "build/$tree.configure.log"; exit 1; }
}
# processor seconds of this script's finished children: on a busy machine the
# wall-clock time alone says little about what a quiet one would take
cpu_seconds() { awk -v tick="$(getconf CLK_TCK)" '{ print int(($16 + $17) / tick) }' /proc/$$/stat; }
build() {  # tree, extra cmake --build arguments...
    tree="$1"; shift
    echo "== building $tree"
    started=$(date +%s); cpu=$(cpu_seconds)
    cmake --build "build/$tree" -j "$JOBS" "$@"
    echo "== built $tree in $(($(date +%s) - started)) s ($(($(cpu_seconds) - cpu)) s of processor time)"
}

configure_tree() {  # win32, win64 or native
    case "$1" in
    win32) configure win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake ;;
    win64) configure win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake ;;
    native) configure native ;;
    *) echo "scripts/build.sh: no tree named '$1' (win32, win64 or native)" >&2; exit 2 ;;
    esac
}

mkdir -p build
if [ $# -gt 0 ]; then
    tree="$1"; shift
    [ $# -gt 0 ] || { echo "usage: scripts/build.sh [win32|win64|native TARGET...]" >&2; exit 2; }
    configure_tree "$tree"
    build "$tree" --target "$@"
    exit 0
fi
for tree in win32 win64 native; do
    configure_tree $tree
done
# warnings are the native tree's job: instrumented code blurs the value ranges
# some of them rest on, and false alarms would stop the build
configure native-asan -DCMAKE_C_FLAGS="$SANITIZERS" -DCMAKE_CXX_FLAGS="$SANITIZERS" -DGLISSADE_WERROR=OFF
runs32bit=yes
scripts/runs-32bit-code || runs32bit=no
if [ $runs32bit = no ]; then
    configure core32 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake
fi
for tree in win32 win64 native; do
    build $tree
done
# the sanitizer tree: test programs only, no benchmark, and the fuzzers stay in
# the native tree, where they have sanitizers of their own
build native-asan --target native_test_programs
if [ $runs32bit = no ]; then
    build core32 --target engine_tests final_run_tests glissade
fi
# the GIMP 3 plug-in, where its Debian 13 root is made (scripts/test.sh makes
# it beside the build; scripts/gimp3-root.sh alone)
if scripts/gimp3-root.sh --check; then
    echo "== building the GIMP 3 plug-in in its root"
    scripts/gimp3-build.sh
fi
