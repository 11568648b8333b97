#!/usr/bin/env python3
"""Another program's PNG and JPEG, in and out, against the same pixels as PAM,
through the command-line smoother: a noisy 1500 x 1000 photo-like image,
written as PAM here and as PNG and JPEG by ImageMagick at its default
settings, smoothed into a file of the same type at each radius. Each format's
run and the PAM run take turns in alternating pairs; the figures are the
median of the pairs' ratios, in wall-clock and processor time. The machine's
load average is printed at the start and the end.
  bench/png_vs_pam.py GLISSADE[,GLISSADE...] [PAIRS] [RADIUS...]
GLISSADE is the tool of an optimised tree (build/native/tools/glissade/glissade);
several, comma-separated, take turns within each pair (a build before a change
against one after it).
"""
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1500, 1000
# the formats set against PAM, each in and out: (extension, ImageMagick's prefix)
FORMATS = [("png", "PNG24:"), ("jpg", "JPEG:")]


def noisy_photo():
    """A smooth two-way gradient under strong noise: deflate finds little to
    repeat in it, as in a photograph's fine grain."""
    rng = random.Random(26)
    noise = rng.randbytes(WIDTH * HEIGHT * 3)
    pixels = bytearray(WIDTH * HEIGHT * 3)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            i = (y * WIDTH + x) * 3
            base = (x * 160 // WIDTH, y * 160 // HEIGHT, (x + y) * 80 // (WIDTH + HEIGHT))
            for c in range(3):
                pixels[i + c] = base[c] + (noise[i + c] % 48) + 20
    return bytes(pixels)


def write_pam(path, pixels):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n" % (WIDTH, HEIGHT))
        f.write(pixels)


def run(tool, source, target, radius):
    """Wall-clock and processor seconds of one smoothing."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([tool, source, target, "--radius", str(radius)], check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def compare(tools, source, pam, folder, radius, pairs):
    """Alternating pairs of SOURCE in and out against PAM in and out; prints a
    line for each tool."""
    kind = os.path.splitext(source)[1]
    target = os.path.join(folder, "out" + kind)
    pam_target = os.path.join(folder, "out.pam")
    figures = {tool: ([], [], [], []) for tool in tools}
    for tool in tools:
        run(tool, pam, pam_target, radius)  # warms the caches for both
        run(tool, source, target, radius)
    for _ in range(pairs):
        for tool in tools:
            walls, cpus, pam_walls, pam_cpus = figures[tool]
            kind_wall, kind_cpu = run(tool, source, target, radius)
            pam_wall, pam_cpu = run(tool, pam, pam_target, radius)
            walls.append(kind_wall / pam_wall)
            cpus.append(kind_cpu / pam_cpu)
            pam_walls.append(pam_wall)
            pam_cpus.append(pam_cpu)
    for tool in tools:
        walls, cpus, pam_walls, pam_cpus = figures[tool]
        print("radius %3d, %s, %s: PAM %.3f s wall, %.3f s cpu; %s / PAM %.3f x wall (%.3f to %.3f), %.3f x cpu"
              % (radius, kind[1:].upper(), tool, statistics.median(pam_walls), statistics.median(pam_cpus),
                 kind[1:].upper(), statistics.median(walls), min(walls), max(walls), statistics.median(cpus)))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tools = sys.argv[1].split(",")
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    radii = [int(r) for r in sys.argv[3:]] or [40, 100]
    with tempfile.TemporaryDirectory() as folder:
        pam = os.path.join(folder, "noisy.pam")
        write_pam(pam, noisy_photo())
        sources = []
        for extension, prefix in FORMATS:
            source = os.path.join(folder, "noisy." + extension)
            subprocess.run(["convert", pam, prefix + source], check=True)
            sources.append(source)
        print("%d x %d noisy image: PAM %d bytes, %s (ImageMagick); %d alternating pairs; %s"
              % (WIDTH, HEIGHT, os.path.getsize(pam),
                 ", ".join("%s %d bytes" % (os.path.splitext(s)[1][1:].upper(), os.path.getsize(s)) for s in sources),
                 pairs, load()))
        for radius in radii:
            for source in sources:
                compare(tools, source, pam, folder, radius, pairs)
        print(load())


if __name__ == "__main__":
    main()
