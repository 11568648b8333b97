#!/usr/bin/env python3
"""Evaluates the directional kernel table of every radius 0-127 in 60-digit
decimal arithmetic, independently of any C library, and writes the C++ table
that the engine's tests hold the built table to.

    tools/kernel/pin-kernel-table.py > tests/native/engine/PinnedKernelTables.inc

It also prints to stderr how close any weight or sample position comes to an
integer: truncation makes such values fragile, so the margin must stay wide.
"""
import sys
from decimal import Decimal, getcontext

getcontext().prec = 60

PI = Decimal("3.14159265358979323846264338327950288419716939937510582097494459")
SPREAD_SCALE = Decimal("0.3003866304256165")
TWO_PI = Decimal("6.283185307179586")
DIRECTIONS = 16
CAPACITY = 1000
# the width whose linear offsets the digest covers
DIGEST_WIDTH = 600
# values this close to an integer are that integer, computed exactly
# (cos 0, sin of a quarter turn): anything else must stay far away
EXACT = Decimal("1e-40")

closest = {"weight": Decimal(1), "position": Decimal(1)}


def cos_sin(theta):
    """Cosine and sine by their series; theta lies within [0, pi)."""
    term, cos, sin = Decimal(1), Decimal(0), Decimal(0)
    n = 0
    while True:
        if n % 4 == 0:
            cos += term
        elif n % 4 == 1:
            sin += term
        elif n % 4 == 2:
            cos -= term
        else:
            sin -= term
        n += 1
        term = term * theta / n
        if abs(term) < Decimal("1e-70"):
            return cos, sin


def truncate(value, kind):
    nearest = value.to_integral_value()
    distance = abs(value - nearest)
    if distance < EXACT:
        return int(nearest)
    # a weight just above 0 is safe: the gaussian is never negative
    if not (kind == "weight" and 0 < value < 1):
        closest[kind] = min(closest[kind], distance)
    return int(value)  # int() truncates toward zero


def weight(a, b, spread):
    s = (Decimal(spread) / 3 + 1) * SPREAD_SCALE
    square = Decimal((a - b) * (a - b))
    w = (-square / (2 * s * s)).exp() * (1 / (TWO_PI * s).sqrt()) * 1000
    return truncate(w, "weight")


def clamp(value, rings):
    return max(1 - rings, min(rings - 1, value))


def table(radius):
    spread = max((radius + 18) // 3, 6)
    rings = max(spread // 4, 3)
    ring_weights, entries = [], []
    for ring in range(1, rings):
        if len(entries) + DIRECTIONS > CAPACITY:
            break
        wide = weight(rings - ring + 1, rings, spread)
        narrow = weight(rings - ring + 1, rings, spread // 3)
        ring_weights.append((wide, narrow))
        for j in range(DIRECTIONS):
            cos, sin = cos_sin(j * PI / DIRECTIONS)
            dy = clamp(truncate(ring * cos, "position"), rings)
            dx = clamp(truncate(ring * sin, "position"), rings)
            entries.append((dy, dx, dy * DIGEST_WIDTH + dx, wide, narrow))
    return rings, ring_weights, entries


def fnv1a(entries):
    """FNV-1a, 64 bits, over every value as 4 little-endian bytes."""
    digest = 0xCBF29CE484222325
    for entry in entries:
        for value in entry:
            for byte in (value & 0xFFFFFFFF).to_bytes(4, "little"):
                digest = ((digest ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return digest


def main():
    print("// Made by tools/kernel/pin-kernel-table.py from a 60-digit decimal evaluation:")
    print("// radius, rings, entries, FNV-1a of every entry (dy, dx, dy * %d + dx, wide," % DIGEST_WIDTH)
    print("// narrow) as 32-bit little-endian values, and the (wide, narrow) weights of each ring.")
    for radius in range(128):
        rings, ring_weights, entries = table(radius)
        weights = ", ".join("{%d, %d}" % pair for pair in ring_weights)
        print("{%d, %d, %d, 0x%016XULL, {%s}}," % (radius, rings, len(entries), fnv1a(entries), weights))
    print("closest weight to an integer: %.3g, closest sample position: %.3g"
          % (closest["weight"], closest["position"]), file=sys.stderr)


main()
