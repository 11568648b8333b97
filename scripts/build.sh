#!/bin/sh
# Builds the three trees: native (portable code, tools, unit tests), and the
# Windows deliverables for i686 and x86_64 into dist/win32 and dist/win64.
set -eu
cd "$(dirname "$0")/.."

JOBS="${JOBS:-$(nproc)}"
configure() {  # tree, extra cmake arguments...
    tree="$1"; shift
    cmake -S . -B "build/$tree" -DCMAKE_BUILD_TYPE=Release -DGLISSADE_WERROR=ON "$@" >"build/$tree.configure.log" 2>&1 ||
        { cat "build/$tree.configure.log"; exit 1; }
}

mkdir -p build
configure win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
configure win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
configure native
for tree in win32 win64 native; do
    echo "== building $tree"
    cmake --build "build/$tree" -j "$JOBS"
done
