#!/usr/bin/env python3
"""Draws the dialogs' pictures into resources/skin/ as 24-bit BMP files.

Pure white is the transparent colour of every picture, so edges are smoothed
against the backdrop colour (227, 217, 203) the pictures sit on, never against
white. Everything is computed here from fixed formulas and a fixed seed, so a
run always gives the same files. The link cursor is written as a PNG and turned
into a .cur by icotool (icoutils).

Usage: tools/artwork/make_artwork.py [output folder]
"""
import math
import os
import struct
import subprocess
import sys
import zlib

from glyphs import text_width, draw_text

WHITE = (255, 255, 255)
BACKDROP = (227, 217, 203)
CREAM = (255, 244, 227)
STONE = (179, 171, 160)
OXBLOOD = (82, 6, 6)
INK = (62, 30, 22)


class Picture:
    def __init__(self, width, height, fill=WHITE):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.pixels[y][x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            value = tuple(max(0, min(255, int(round(v)))) for v in colour)
            # pure white is reserved for transparency
            self.pixels[y][x] = (254, 254, 254) if value == WHITE else value

    def blend(self, x, y, colour, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        under = self.pixels[y][x]
        if under == WHITE:
            under = BACKDROP  # smooth edges against what the picture will sit on
        self.set(x, y, mix(under, colour, alpha))

    def save_bmp(self, path):
        row_bytes = (self.width * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.height - 1, -1, -1):  # bottom-up rows
            row = bytearray()
            for r, g, b in self.pixels[y]:
                row += bytes((b, g, r))
            row += bytes(row_bytes - len(row))
            data += row
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(header + info + data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def coverage(inside, x, y, samples=4):
    """Share of the pixel (x, y) for which inside(px, py) holds."""
    hits = 0
    for j in range(samples):
        for i in range(samples):
            if inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def fill_shape(pic, inside, colour_at, box=None):
    x0, y0, x1, y1 = box or (0, 0, pic.width, pic.height)
    for y in range(max(0, y0), min(pic.height, y1)):
        for x in range(max(0, x0), min(pic.width, x1)):
            a = coverage(inside, x, y)
            if a > 0:
                pic.blend(x, y, colour_at(x, y), a)


def rounded_rect(left, top, right, bottom, radius):
    def inside(px, py):
        cx = min(max(px, left + radius), right - radius)
        cy = min(max(py, top + radius), bottom - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius and left <= px <= right and top <= py <= bottom
    return inside


def circle(cx, cy, r):
    return lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def vertical(top_colour, bottom_colour, top, bottom):
    return lambda x, y: mix(top_colour, bottom_colour, min(1, max(0, (y + 0.5 - top) / max(1, bottom - top))))


def thick_line(points, width):
    """Inside test for a polyline of the given stroke width."""
    def inside(px, py):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
            if (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2 <= (width / 2) ** 2:
                return True
        return False
    return inside


# ---- background tile ---------------------------------------------------------

def periodic_noise(x, y, w, h, cells_x, cells_y, seed):
    """Smooth value noise on a lattice that wraps at w x h, so it tiles."""
    def lattice(i, j):
        i %= cells_x
        j %= cells_y
        n = (i * 374761393 + j * 668265263 + seed * 2246822519) & 0xFFFFFFFF
        n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
        return (n & 0xFFFF) / 65535.0
    fx, fy = x * cells_x / w, y * cells_y / h
    i, j = int(fx), int(fy)
    tx, ty = fx - i, fy - j
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * tx
    bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * tx
    return top + (bottom - top) * ty


def background_tile():
    w, h = 57, 82
    pic = Picture(w, h)
    for y in range(h):
        for x in range(w):
            # a quiet linen: fine threads across, a softer weave down, slow clouds
            n = (periodic_noise(x, y, w, h, 19, 41, 1) - 0.5) * 5.0
            n += (periodic_noise(x, y, w, h, 57, 2, 2) - 0.5) * 3.0
            n += (periodic_noise(x, y, w, h, 3, 82, 3) - 0.5) * 2.5
            n += (periodic_noise(x, y, w, h, 3, 2, 4) - 0.5) * 4.0
            pic.set(x, y, (BACKDROP[0] + n, BACKDROP[1] + n * 0.95, BACKDROP[2] + n * 0.85))
    return pic


# ---- buttons -----------------------------------------------------------------

TERRACOTTA_TOP = (200, 122, 86)
TERRACOTTA_BOTTOM = (136, 58, 38)
SLATE_TOP = (168, 154, 138)
SLATE_BOTTOM = (110, 98, 86)


def round_button(size, top, bottom, glyph):
    """A domed round button with a cream glyph; one pixel is left for the pressed shift."""
    pic = Picture(size, size)
    c, r = (size - 1) / 2, (size - 1) / 2
    fill_shape(pic, circle(c, c, r), lambda x, y: mix(OXBLOOD, INK, 0.3))
    fill_shape(pic, circle(c, c, r - 1.2), vertical(top, bottom, 0, size))
    # soft light on the upper half of the dome
    fill_shape(pic, lambda px, py: circle(c, c - 2.5, r - 4)(px, py) and py < c - 1,
               lambda x, y: mix(pic.get(x, y), CREAM, 0.28))
    glyph(pic, c)
    return pic


def check_glyph(pic, c):
    fill_shape(pic, thick_line([(c - 7, c + 0.5), (c - 2.5, c + 5.5), (c + 7.5, c - 5.5)], 3.4), lambda x, y: CREAM)


def cross_glyph(pic, c):
    fill_shape(pic, thick_line([(c - 6, c - 6), (c + 6, c + 6)], 3.2), lambda x, y: CREAM)
    fill_shape(pic, thick_line([(c + 6, c - 6), (c - 6, c + 6)], 3.2), lambda x, y: CREAM)


def word_button(width, word, height=20):
    """A cream plate with the word in dark ink."""
    pic = Picture(width, height)
    w, h = width - 1, height - 1  # the pressed look moves one pixel
    fill_shape(pic, rounded_rect(0, 0, w, h, 4.5), lambda x, y: (120, 72, 52))
    fill_shape(pic, rounded_rect(1, 1, w - 1, h - 1, 3.5), vertical((252, 242, 226), (216, 198, 174), 1, h - 1))
    fill_shape(pic, rounded_rect(1.5, h - 3, w - 1.5, h - 1, 1.5), lambda x, y: (196, 176, 150))
    tw = text_width(word)
    draw_text(pic, (w - tw) // 2 + 1, (h - 9) // 2 + 1, word, OXBLOOD)
    return pic


def help_button():
    pic = Picture(48, 16)
    w, h = 47, 15
    fill_shape(pic, rounded_rect(0, 0, w, h, 7.5), lambda x, y: (120, 72, 52))
    fill_shape(pic, rounded_rect(1, 1, w - 1, h - 1, 6.5), vertical(TERRACOTTA_TOP, TERRACOTTA_BOTTOM, 1, h - 1))
    fill_shape(pic, circle(8, 7.5, 5), lambda x, y: CREAM)
    draw_text(pic, 6, 3, '?', TERRACOTTA_BOTTOM)
    draw_text(pic, 17, 3, 'Help', CREAM)
    return pic


def export_button():
    pic = word_button(37, '')
    # a disk ...
    fill_shape(pic, rounded_rect(19, 4, 30, 15, 1.2), lambda x, y: (96, 84, 110))
    fill_shape(pic, lambda px, py: 21.5 <= px <= 27.5 and 4 <= py <= 8, lambda x, y: (228, 224, 232))
    fill_shape(pic, lambda px, py: 25 <= px <= 26.5 and 5 <= py <= 7.5, lambda x, y: (96, 84, 110))
    fill_shape(pic, lambda px, py: 21 <= px <= 28 and 10.5 <= py <= 15, lambda x, y: (240, 232, 220))
    # ... and an arrow leaving it
    fill_shape(pic, thick_line([(5, 10), (13, 10)], 2.4), lambda x, y: TERRACOTTA_BOTTOM)
    fill_shape(pic, lambda px, py: px <= 17 and abs(py - 10) <= (17 - px) * 0.9 and px >= 12,
               lambda x, y: TERRACOTTA_BOTTOM)
    return pic


# ---- small parts -------------------------------------------------------------

def check_strip():
    """Four 13 x 13 frames: unchecked, unchecked pressed, checked, checked pressed."""
    pic = Picture(52, 13, BACKDROP)
    for frame in range(4):
        ox = frame * 13
        pressed = frame % 2 == 1
        face_top = (216, 200, 178) if pressed else (255, 250, 240)
        face_bottom = (236, 224, 206) if pressed else (238, 226, 208)
        fill_shape(pic, rounded_rect(ox + 0.5, 0.5, ox + 12.5, 12.5, 2.2), lambda x, y: (120, 72, 52),
                   (ox, 0, ox + 13, 13))
        fill_shape(pic, rounded_rect(ox + 1.5, 1.5, ox + 11.5, 11.5, 1.4), vertical(face_top, face_bottom, 1, 12),
                   (ox, 0, ox + 13, 13))
        if frame >= 2:
            fill_shape(pic, thick_line([(ox + 3.4, 6.6), (ox + 5.6, 9.0), (ox + 9.8, 3.6)], 1.9),
                       lambda x, y: OXBLOOD, (ox, 0, ox + 13, 13))
    # white would be copied as white: the strip has none
    for y in range(13):
        for x in range(52):
            if pic.get(x, y) == WHITE:
                pic.set(x, y, (254, 254, 254))
    return pic


def knob():
    pic = Picture(9, 9)
    fill_shape(pic, circle(4.5, 4.5, 4.5), lambda x, y: (96, 36, 24))
    fill_shape(pic, circle(4.5, 4.5, 3.5), vertical(TERRACOTTA_TOP, TERRACOTTA_BOTTOM, 1, 8))
    fill_shape(pic, circle(3.6, 3.4, 1.3), lambda x, y: (236, 196, 170))
    return pic


def busy_dash():
    pic = Picture(12, 5)
    fill_shape(pic, rounded_rect(1, 0.5, 10, 4.5, 2), vertical(TERRACOTTA_TOP, TERRACOTTA_BOTTOM, 0, 5))
    return pic


# ---- installer ---------------------------------------------------------------

def hills(x, w):
    """The skyline of two rolling hills across a picture of width w."""
    return (0.62 + 0.07 * math.sin(x / w * 5.2 + 0.6) + 0.04 * math.sin(x / w * 11 + 2.0),
            0.76 + 0.05 * math.sin(x / w * 4.1 + 2.4) + 0.025 * math.sin(x / w * 9.5))


def installer_picture():
    """A framed evening landscape, grainy on the left and smoothed on the right:
    what the filter does, drawn as a picture."""
    w, h = 227, 198
    pic = Picture(w, h)
    frame = rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, 10)
    inner = rounded_rect(5.5, 5.5, w - 5.5, h - 5.5, 6)
    fill_shape(pic, frame, lambda x, y: (120, 72, 52))
    fill_shape(pic, rounded_rect(1.5, 1.5, w - 1.5, h - 1.5, 9), vertical((250, 240, 224), (214, 196, 172), 0, h))
    seed = [12345]

    def grain():
        seed[0] = (seed[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return (seed[0] >> 8) % 41 - 20

    divider = lambda y: 78 + (y - h / 2) * 0.18
    for y in range(h):
        for x in range(w):
            a = coverage(inner, x, y, 2)
            if a == 0:
                continue
            v = y / h
            far, near = hills(x, w)
            sky = mix((246, 206, 150), (214, 112, 76), min(1, v / 0.6))
            sun = (x - 150) ** 2 + (y - 86) ** 2
            if sun < 22 ** 2:
                sky = mix(sky, (255, 236, 190), 0.9)
            elif sun < 34 ** 2:
                sky = mix(sky, (255, 222, 170), 0.35)
            colour = sky
            if v > far:
                colour = mix((150, 74, 56), (118, 52, 42), (v - far) * 3)
            if v > near:
                colour = mix((96, 40, 34), (70, 22, 20), (v - near) * 4)
            if x < divider(y):
                g = grain()
                colour = (colour[0] + g, colour[1] + g, colour[2] + g)
            pic.blend(x, y, colour, a)
    # the seam between before and after
    fill_shape(pic, lambda px, py: inner(px, py) and abs(px - divider(py)) < 0.8, lambda x, y: CREAM)
    return pic


def installer_background():
    """Warm paper above, a deep band below for the buttons and the white status line."""
    w, h = 500, 292
    band = 262
    pic = Picture(w, h)
    for y in range(h):
        for x in range(w):
            if y < band:
                n = (periodic_noise(x, y, 57, 82, 19, 41, 1) - 0.5) * 4
                base = mix((238, 229, 215), BACKDROP, y / band)
                # two faint gliding curves on the right
                for k, (amp, phase) in enumerate(((40, 0.0), (52, 0.9))):
                    cy = 150 + k * 26 + amp * math.sin(x / 95 + phase)
                    if abs(y - cy) < 1.2 and x > 230:
                        base = mix(base, (206, 186, 162), 0.5 * min(1, (x - 230) / 120))
                pic.set(x, y, (base[0] + n, base[1] + n, base[2] + n * 0.9))
            else:
                pic.set(x, y, mix((112, 30, 24), (58, 8, 8), (y - band) / (h - band)))
    # a groove between paper and band
    for x in range(w):
        pic.set(x, band - 3, OXBLOOD)
        pic.set(x, band - 2, STONE)
        pic.set(x, band - 1, CREAM)
    return pic


# ---- link cursor ---------------------------------------------------------------

HAND = [
    "......##........",
    ".....#..#.......",
    ".....#..#.......",
    ".....#..#.......",
    ".....#..###.....",
    ".....#..#..##...",
    ".....#..#..#.##.",
    ".##..#..#..#.#.#",
    "#..#.#........#.",
    "#...##........#.",
    ".#..#.........#.",
    "..#...........#.",
    "..#..........#..",
    "...#.........#..",
    "....#.......#...",
    ".....#......#...",
    ".....########...",
]


def hand_cursor_png(path):
    """A pointing hand, outlined in black and filled white; the finger tip is the hot spot."""
    size = 32
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            pixel = (0, 0, 0, 0)
            if y < len(HAND) and x < 16:
                cell = HAND[y][x]
                line = HAND[y]
                left, right = line.find('#'), line.rfind('#')
                if cell == '#':
                    pixel = (0, 0, 0, 255)
                elif left < x < right and not (y < 8 and x < 5) and _inside_hand(x, y):
                    pixel = (255, 255, 255, 255)
            row += bytes(pixel)
        rows.append(b'\0' + bytes(row))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def _inside_hand(x, y):
    """Whether (x, y) lies inside the outline: enclosed left, right and above."""
    line = HAND[y]
    if '#' not in line[:x] or '#' not in line[x + 1:]:
        return False
    return any(HAND[j][x] == '#' for j in range(y))


# ---- all of it ---------------------------------------------------------------

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'resources', 'skin')
    os.makedirs(out, exist_ok=True)
    pictures = {
        'background.bmp': background_tile(),          # 117
        'knob.bmp': knob(),                           # 121
        'check.bmp': check_strip(),                   # 128
        'busy.bmp': busy_dash(),                      # 130
        'apply.bmp': round_button(37, TERRACOTTA_TOP, TERRACOTTA_BOTTOM, check_glyph),  # 202
        'close.bmp': round_button(37, SLATE_TOP, SLATE_BOTTOM, cross_glyph),            # 235
        'help.bmp': help_button(),                    # 215
        'cancel.bmp': word_button(58, 'Cancel'),      # 203
        'delete.bmp': word_button(56, 'Delete'),      # 204
        'save.bmp': word_button(47, 'Save'),          # 205
        'export.bmp': export_button(),                # 237
        'install.bmp': word_button(58, 'Install'),    # 219
        'finish.bmp': word_button(58, 'Finish'),      # 220
        'picture.bmp': installer_picture(),           # 213
        'installer.bmp': installer_background(),      # 222
    }
    for name, pic in pictures.items():
        pic.save_bmp(os.path.join(out, name))
    png = os.path.join(out, 'link.png')
    hand_cursor_png(png)
    subprocess.run(['icotool', '-c', '--cursor', '-X', '6', '-Y', '0', '-o', os.path.join(out, 'link.cur'), png],
                   check=True)
    os.remove(png)


if __name__ == '__main__':
    main()
