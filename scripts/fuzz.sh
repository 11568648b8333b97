#!/bin/sh
# Runs one fuzzer for longer than the test command does, by hand, and keeps
# the inputs that reached new code in its checked-in corpus; an input that
# broke a rule is written to build/fuzz-findings/TARGET, to be fixed and then
# added to the corpus as a regression case.
#   scripts/fuzz.sh TARGET [SECONDS]     SECONDS: 1800 unless given
# TARGET: a fuzzer of tests/fuzz, such as png_reader_fuzzer.
set -eu
cd "$(dirname "$0")/.."

[ $# -ge 1 ] || { echo "usage: scripts/fuzz.sh TARGET [SECONDS]" >&2; exit 2; }
target="$1"
seconds="${2:-1800}"
corpus="tests/fuzz/corpus/$target"
[ -d "$corpus" ] || { echo "no fuzzer $target: tests/fuzz/corpus/$target is missing" >&2; exit 2; }

scripts/deps.sh
if [ ! -f build/native/CMakeCache.txt ]; then
    mkdir -p build
    cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release -DGLISSADE_WERROR=ON >build/native.configure.log 2>&1 ||
        { cat build/native.configure.log; exit 1; }
fi
cmake --build build/native --target "${target}_build"

fuzzer="build/native/tests/fuzz/$target"
# the limits the test command runs it with
limits=$(cat "$fuzzer.limits")
work="build/fuzz/$target"
findings="build/fuzz-findings/$target"
mkdir -p "$work" "$findings"
status=0
# shellcheck disable=SC2086 # the limits are separate options
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" $limits "$work" "$corpus" ||
    status=$?
# shellcheck disable=SC2086
"$fuzzer" -merge=1 $limits "$corpus" "$work" 2>&1 | tail -n 2
[ $status -eq 0 ] || echo "$target broke a rule: see $findings" >&2
exit $status
