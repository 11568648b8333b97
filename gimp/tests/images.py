#!/usr/bin/python3
"""Test images for the GIMP plug-in's tests and the checks on its results.

  images.py make DIR                 writes rgb8.png, rgba8.png and rgb16.png
  images.py equal A B                the two files hold the same pixels
  images.py rectangle ORIGINAL WHOLE RESULT X Y W H
                                     RESULT is WHOLE inside the rectangle and
                                     ORIGINAL outside it
  images.py preview PICTURE SMOOTHED ORIGINAL SIZE
                                     the picture of a dialog shows SMOOTHED's
                                     top left SIZE x SIZE pixels, not ORIGINAL's
  images.py between ORIGINAL WHOLE RESULT
                                     every sample of RESULT lies between
                                     ORIGINAL's and WHOLE's; some pixels are
                                     kept, some changed
Files are read through ImageMagick as 16-bit RGBA samples, so 8-bit and
16-bit files compare alike. Exits 1 naming the first fault.
"""
import struct
import subprocess
import sys
import zlib

import numpy

WIDTH, HEIGHT = 160, 120


def write_png(path, samples, bits):
    """A plain PNG with no colour chunks, so that every reader takes the
    samples as they are."""
    height, width, planes = samples.shape
    colour_type = {3: 2, 4: 6}[planes]
    dtype = ">u2" if bits == 16 else "u1"
    rows = b"".join(b"\0" + samples[y].astype(dtype).tobytes() for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, bits, colour_type, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                   chunk(b"IEND", b""))


def picture(maximum, planes):
    """Flat patches with hard edges, a gradient and noise: what the filter
    smooths and what it keeps."""
    rng = numpy.random.default_rng(7)
    y, x = numpy.mgrid[0:HEIGHT, 0:WIDTH]
    base = numpy.zeros((HEIGHT, WIDTH, 3))
    base[..., 0] = numpy.where(x < WIDTH // 2, 0.25, 0.75)
    base[..., 1] = numpy.where((x - 80) ** 2 + (y - 60) ** 2 < 40 ** 2, 0.8, 0.2)
    base[..., 2] = x / WIDTH
    noisy = numpy.clip(base + rng.normal(0, 0.06, base.shape), 0, 1)
    samples = numpy.rint(noisy * maximum)
    if planes == 4:
        # no fully transparent pixel: an export may drop the colour of those
        alpha = numpy.rint((0.2 + 0.8 * y / HEIGHT) * maximum)[..., None]
        samples = numpy.concatenate([samples, alpha], axis=2)
    return samples


def read(path):
    width = int(subprocess.run(["identify", "-format", "%w", path], check=True, capture_output=True).stdout)
    raw = subprocess.run(["convert", path, "-depth", "16", "rgba:-"], check=True, capture_output=True).stdout
    return numpy.frombuffer(raw, ">u2").astype(numpy.int64).reshape(-1, width, 4)


def fail(message):
    print(message)
    sys.exit(1)


def first_difference(a, b):
    y, x = numpy.argwhere((a != b).any(axis=2))[0]
    return f"first at ({x}, {y}): {a[y, x].tolist()} against {b[y, x].tolist()}"


def main(arguments):
    command = arguments[0]
    if command == "make":
        folder = arguments[1]
        write_png(f"{folder}/rgb8.png", picture(255, 3), 8)
        write_png(f"{folder}/rgba8.png", picture(255, 4), 8)
        write_png(f"{folder}/rgb16.png", picture(65535, 3), 16)
        return
    if command == "equal":
        a, b = read(arguments[1]), read(arguments[2])
        if a.shape != b.shape:
            fail(f"{arguments[1]} is {a.shape}, {arguments[2]} is {b.shape}")
        different = int((a != b).any(axis=2).sum())
        if different:
            fail(f"{arguments[1]} and {arguments[2]}: {different} pixels differ, " + first_difference(a, b))
        return
    if command == "preview":
        shot, smoothed = read(arguments[1])[..., :3] // 257, read(arguments[2])[..., :3] // 257
        original, size = read(arguments[3])[..., :3] // 257, int(arguments[4])
        corner = smoothed[:size, :size]
        # the preview lies near the dialog's top left corner: where a patch of
        # it matches best
        patch = corner[:40, :40]
        offsets = [(y, x) for y in range(min(120, shot.shape[0] - size)) for x in range(min(120, shot.shape[1] - size))]
        y, x = min(offsets, key=lambda o: numpy.abs(shot[o[0]:o[0] + 40, o[1]:o[1] + 40] - patch).mean())
        shown = shot[y:y + size, x:x + size]
        # the display's colour management may move a sample by a step or two
        to_smoothed = numpy.abs(shown - corner).mean()
        to_original = numpy.abs(shown - original[:size, :size]).mean()
        if to_smoothed > 1.5 or to_smoothed > to_original / 4:
            fail(f"the preview at ({x}, {y}) is {to_smoothed:.2f} from the smoothed image on average, "
                 f"{to_original:.2f} from the original")
        print(f"the preview at ({x}, {y}) is {to_smoothed:.2f} from the smoothed image, {to_original:.2f} from the original")
        return
    original, whole, result = (read(path) for path in arguments[1:4])
    if numpy.array_equal(original, whole):
        fail("the whole image's smoothing changed nothing: the case shows nothing")
    if command == "rectangle":
        x, y, w, h = (int(value) for value in arguments[4:8])
        inside = numpy.zeros(original.shape[:2], bool)
        inside[y:y + h, x:x + w] = True
        expected = numpy.where(inside[..., None], whole, original)
        if not numpy.array_equal(result, expected):
            where = "inside" if (result != expected)[inside].any() else "outside"
            fail(f"the selection's result differs {where} the rectangle, " + first_difference(result, expected))
        return
    if command == "between":
        low, high = numpy.minimum(original, whole), numpy.maximum(original, whole)
        # one step of an 8-bit sample: the blend's own rounding
        step = 257
        outside = ((result < low - step) | (result > high + step)).any(axis=2)
        if outside.any():
            y, x = numpy.argwhere(outside)[0]
            fail(f"({x}, {y}) lies outside original {original[y, x].tolist()} and smoothed {whole[y, x].tolist()}: "
                 f"{result[y, x].tolist()}")
        changed = (result != original).any(axis=2)
        partly = changed & (result != whole).any(axis=2)
        if not changed.any() or changed.all() or not partly.any():
            fail("the feathered selection should keep some pixels, change some and blend some")
        return
    fail(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv[1:])
