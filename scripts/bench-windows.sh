#!/bin/sh
# The engine's speed table as Windows code: the 64-bit build under 64-bit Wine
# and, where this machine runs 32-bit code, the 32-bit build under 32-bit Wine,
# then the 600 x 600 preview and the 5000 x 3000 final run of both in turns,
# with the median of the 32-bit over the 64-bit time. Times under an emulated
# machine say nothing of speed, so where 32-bit code does not run here the
# 32-bit half is left out, and the script says so.
#   scripts/bench-windows.sh [--pairs N] [--quick]
# Expects the Windows trees built (scripts/build.sh); N pairs (11 unless given).
set -eu
cd "$(dirname "$0")/.."
pairs=11
if [ $# -ge 2 ] && [ "$1" = --pairs ]; then pairs="$2"; shift 2; fi
bench64=build/win64/bench/glissade_bench_windows.exe
bench32=build/win32/bench/glissade_bench_windows.exe
for program in "$bench64" "$bench32"; do
    [ -f "$program" ] || { echo "no $program: build the Windows trees first (scripts/build.sh)"; exit 1; }
done
export WINEDEBUG=-all
run64() { xvfb-run -a scripts/wine-run "$bench64" "$@"; }
run32() { xvfb-run -a scripts/wine32-run "$bench32" "$@"; }

scripts/wine-prefix.sh
echo "== 64-bit"
run64 "$@"
if ! scripts/runs-32bit-code; then
    echo "== 32-bit: this machine runs no 32-bit code, and times in an emulated machine mean nothing; left out"
    exit 0
fi
scripts/wine-prefix.sh win32
echo "== 32-bit"
run32 "$@"

# One case's time in ms, from the program's one-line answer.
milliseconds() { sed -n 's/.*: \([0-9.]*\) ms.*/\1/p' | head -n 1; }
median() { sort -g | awk '{ value[NR] = $1 } END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'; }
for case in "--preview 40 1 20" "--preview 100 1 10" "--preview 100 2 10" "--final 40 1 1" "--final 100 1 1"; do
    ratios=""
    pair=0
    while [ $pair -lt "$pairs" ]; do
        # the two builds take turns going first
        if [ $((pair % 2)) -eq 0 ]; then
            a=$(run32 $case | milliseconds); b=$(run64 $case | milliseconds)
        else
            b=$(run64 $case | milliseconds); a=$(run32 $case | milliseconds)
        fi
        ratios="$ratios $(echo "$a $b" | awk '{ printf "%.3f", $1 / $2 }')"
        pair=$((pair + 1))
    done
    printf '%-20s 32-bit / 64-bit, median of %d pairs: %s  (pairs:%s)\n' "$case" "$pairs" \
        "$(echo $ratios | tr ' ' '\n' | median)" "$ratios"
done
