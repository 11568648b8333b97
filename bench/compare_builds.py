#!/usr/bin/env python3
"""Two builds of glissade_bench in alternating same-run pairs: the dialog's
600 x 600 preview (--preview) at each radius and thread count. A shared,
noisy machine slows both builds of a pair alike, so the median of the
pairs' ratios says more than any single time.

    bench/compare_builds.py OLD_BENCH NEW_BENCH [--pairs 11] [--runs 10]
        [--radius 40 100] [--threads 1 2] [--photo]

--photo times the real photo (samples/noisy-coffee.png, mirrored to size)
instead of the synthetic image (both builds must know "photo").
"""
import argparse
import re
import statistics
import subprocess
import sys

TIME = re.compile(r": ([0-9.]+) ms a run")


def preview_ms(bench, radius, threads, runs, photo):
    picture = ["photo"] if photo else []
    out = subprocess.run([bench, "--preview", str(radius), str(threads), str(runs)] + picture,
                         check=True, capture_output=True, text=True).stdout
    found = TIME.search(out)
    if not found:
        sys.exit(f"{bench} printed no time: {out!r}")
    return float(found.group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--pairs", type=int, default=11)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--radius", type=int, nargs="+", default=[40, 100])
    parser.add_argument("--threads", type=int, nargs="+", default=[1, 2])
    parser.add_argument("--photo", action="store_true")
    args = parser.parse_args()
    picture = "photo" if args.photo else "synthetic"
    print(f"600x600 {picture} preview, {args.pairs} alternating pairs of {args.runs} runs each; "
          "ratio: new over old (below 1: new is quicker)")
    print(f"{'radius':>6} {'thr':>3} {'old ms':>8} {'new ms':>8} {'median':>7} {'min':>6} {'max':>6}")
    for radius in args.radius:
        for threads in args.threads:
            old, new, ratios = [], [], []
            for pair in range(args.pairs):
                # the order within a pair alternates, so neither build always runs first
                first, second = (args.old, args.new) if pair % 2 == 0 else (args.new, args.old)
                a = preview_ms(first, radius, threads, args.runs, args.photo)
                b = preview_ms(second, radius, threads, args.runs, args.photo)
                o, n = (a, b) if pair % 2 == 0 else (b, a)
                old.append(o)
                new.append(n)
                ratios.append(n / o)
            print(f"{radius:>6} {threads:>3} {statistics.median(old):8.2f} {statistics.median(new):8.2f} "
                  f"{statistics.median(ratios):7.3f} {min(ratios):6.3f} {max(ratios):6.3f}", flush=True)


if __name__ == "__main__":
    main()
