#!/bin/sh
# Builds and runs the benchmark: the engine's plain and row forms against the
# peer filter (OpenCV's domain-transform filter). OpenCV is the benchmark's
# alone: neither the product nor the tests need it, so the test scripts and CI
# never install it.
#   scripts/bench.sh [--dir DIR] [glissade_bench ARGUMENTS...]
# DIR is the optimised native tree to build in (build/bench unless given);
# the arguments go to glissade_bench (none: the full table, a few minutes).
set -eu
cd "$(dirname "$0")/.."

tree=build/bench
if [ $# -ge 2 ] && [ "$1" = --dir ]; then
    tree="$2"
    shift 2
fi

# libopencv-dev carries OpenCV's CMake files, libopencv-contrib-dev the filter
scripts/deps.sh libopencv-dev libopencv-contrib-dev
mkdir -p "$(dirname "$tree")"
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DGLISSADE_WERROR=ON -DGLISSADE_BENCH_PEER=ON >"$tree.configure.log" 2>&1 ||
    { cat "$tree.configure.log"; exit 1; }
cmake --build "$tree" --target glissade_bench -j "${JOBS:-$(nproc)}"
exec "$tree/bench/glissade_bench" "$@"
