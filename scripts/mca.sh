#!/bin/sh
# The row kernels' hot loops as llvm-mca models them on processors this
# machine may not be: of each function, as the optimised tree built it, the
# longest run of instructions without a branch (the body of its hot loop: the
# search's pairs and sums, the line sums' entries), for each model. Cycles
# per column tell which form suits which processor.
#   scripts/mca.sh [--dir DIR] [PATTERN...]
# DIR is the optimised native tree the benchmark builds (build/bench unless
# given); a PATTERN is matched against the demangled names of the form
# objects' functions (the search for 10 rings and the line sums unless given).
set -eu
cd "$(dirname "$0")/.."

tree=build/bench
if [ $# -ge 2 ] && [ "$1" = --dir ]; then
    tree="$2"
    shift 2
fi
[ $# -gt 0 ] || set -- "bestDirectionsOf<.*, 9>" "uniformLineSums<9>"

# llvm-19: llvm-15's models stop at Zen 3, and Zen 4 is the first with AVX-512
scripts/deps.sh llvm-19
mca=/usr/lib/llvm-19/bin/llvm-mca
models="skylake-avx512 icelake-server sapphirerapids znver3 znver4 znver5"
objects=$(find "$tree/engine" -name 'Avx2Kernels.cpp.o' -o -name 'Avx512Kernels.cpp.o' | sort)
[ -n "$objects" ] || { echo "no form objects in $tree: build glissade_bench there first (scripts/bench.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for object in $objects; do
    for pattern in "$@"; do
        nm -C --defined-only "$object" | grep -E " [tT] .*$pattern" | while read -r address type name; do
            mangled=$(nm --defined-only "$object" | awk -v a="$address" '$1 == a && ($2 == "t" || $2 == "T") { print $3; exit }')
            # the longest run without a branch: no addresses, no padding, no comments
            objdump -d --no-show-raw-insn --disassemble="$mangled" "$object" |
                awk -F'\t' 'NF < 2 { next }
                    $2 ~ /^(j|call|ret)/ { if (n > best) { best = n; body = run } n = 0; run = ""; next }
                    $2 ~ /^(nop|int3|cs |data16|xchg +%ax,%ax)/ { next }
                    { sub(/#.*/, "", $2); run = run $2 "\n"; ++n }
                    END { if (n > best) body = run; printf "%s", body }' >"$work/body.s"
            echo "== $(basename "$object" .cpp.o): $name (a run of $(wc -l <"$work/body.s") instructions)"
            for model in $models; do
                cycles=$("$mca" -mcpu="$model" -iterations=100 "$work/body.s" 2>/dev/null |
                    awk '/^Total Cycles:/ { print $3 / 100 }')
                printf '  %-16s %8s cycles a pass\n' "$model" "${cycles:-?}"
            done
        done
    done
done
