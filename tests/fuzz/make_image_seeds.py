#!/usr/bin/env python3
"""Writes the seed files of the image fuzzers' corpora: small honest files of
every layout the tool reads, made with ImageMagick, with ICC profiles and EXIF
blocks put in by hand. Run once; the files are kept in corpus/.
    tests/fuzz/make_image_seeds.py"""
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
GRADIENT = ["-size", "8x6", "gradient:red-blue"]


def convert_to(arguments, target):
    """target as ImageMagick names it: 'png24:x.png', 'x.jpg'..."""
    with tempfile.TemporaryDirectory() as folder:
        prefix, _, name = target.rpartition(":")
        path = os.path.join(folder, name)
        subprocess.run(["/usr/bin/convert"] + arguments + ["-strip", (prefix + ":" if prefix else "") + path],
                       check=True)
        with open(path, "rb") as file:
            return file.read()


def exif_block(big_endian, orientation):
    """A TIFF header and a first directory holding a make and the orientation."""
    order = ">" if big_endian else "<"
    header = (b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, 8)
    entries = [struct.pack(order + "HHI4s", 0x010F, 2, 4, b"Oak\0"),
               struct.pack(order + "HHIHH", 0x0112, 3, 1, orientation, 0)]
    return header + struct.pack(order + "H", len(entries)) + b"".join(entries) + struct.pack(order + "I", 0)


def icc_profile():
    """A small display profile: a header and one text tag."""
    text = b"text\0\0\0\0Glissade seed\0\0\0\0"
    tag_offset = 128 + 4 + 12
    size = tag_offset + len(text)
    header = struct.pack(">I4sI4s4s4s6H4s4sI4s4sII", size, b"none", 0x02100000, b"mntr", b"RGB ", b"XYZ ",
                         2026, 1, 1, 0, 0, 0, b"acsp", b"none", 0, b"none", b"none", 0, 0)
    header += struct.pack(">I", 0)  # rendering intent
    header += struct.pack(">iii", 0x0000F6D6, 0x00010000, 0x0000D32D)  # D50
    header = header.ljust(128, b"\0")
    return header + struct.pack(">I", 1) + struct.pack(">4sII", b"cprt", tag_offset, len(text)) + text


def broken_icc_profile():
    """The small profile with an illuminant other than D50."""
    profile = bytearray(icc_profile())
    profile[68] ^= 0x40
    return bytes(profile)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_with(png, chunks):
    """The chunks put right after the header chunk."""
    end_of_header = 8 + 8 + 13 + 4
    return png[:end_of_header] + b"".join(chunks) + png[end_of_header:]


def jpeg_with(jpeg, segments):
    """The segments put right after the start of image."""
    return jpeg[:2] + b"".join(b"\xff" + bytes([marker]) + struct.pack(">H", len(data) + 2) + data
                               for marker, data in segments) + jpeg[2:]


def icc_segment(profile):
    return 0xE2, b"ICC_PROFILE\0\x01\x01" + profile


def exif_segment(block):
    return 0xE1, b"Exif\0\0" + block


def netpbm_seeds():
    pixels8 = bytes(range(0, 240, 5))[:48]
    pixels16 = struct.pack(">48H", *range(0, 65535, 1365)[:48])
    return {
        "gray.pgm": b"P5\n8 6\n255\n" + pixels8,
        "gray16.pgm": b"P5 8 6 65535\n" + pixels16,
        "comments.ppm": b"P6\n# made by hand\n4 4\n# still the header\n255\n" + pixels8,
        "rgb16.ppm": b"P6\n4 4\n65535\n" + pixels16 + pixels16[:0],
        "gray.pam": b"P7\nWIDTH 8\nHEIGHT 6\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + pixels8,
        "rgb.pam": b"P7\nWIDTH 4\nHEIGHT 4\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n" + pixels8,
        "rgba16.pam": b"P7\n# comment\nWIDTH 3\nHEIGHT 2\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n" +
                      pixels16,
    }


def png_seeds():
    rgb = convert_to(GRADIENT, "png24:rgb.png")
    return {
        "gray.png": convert_to(GRADIENT + ["-colorspace", "gray"], "png8:gray.png"),
        "gray1.png": convert_to(GRADIENT + ["-monochrome", "-define", "png:bit-depth=1",
                                            "-define", "png:color-type=0"], "gray1.png"),
        "rgb.png": rgb,
        "rgba.png": convert_to(GRADIENT + ["-alpha", "set", "-channel", "A", "-evaluate", "set", "50%"],
                               "png32:rgba.png"),
        "palette.png": convert_to(GRADIENT + ["-colors", "4", "-transparent", "blue"], "png8:palette.png"),
        "rgb16.png": convert_to(GRADIENT + ["-depth", "16"], "png48:rgb16.png"),
        "rgba16.png": convert_to(GRADIENT + ["-depth", "16", "-alpha", "set"], "png64:rgba16.png"),
        "interlaced.png": convert_to(GRADIENT + ["-interlace", "PNG"], "png24:interlaced.png"),
        "profile_exif_mm.png": png_with(rgb, [png_chunk(b"iCCP", b"seed\0\0" + zlib.compress(icc_profile())),
                                              png_chunk(b"eXIf", exif_block(True, 6))]),
        "exif_ii.png": png_with(rgb, [png_chunk(b"eXIf", exif_block(False, 8))]),
    }


def jpeg_seeds():
    rgb = convert_to(GRADIENT + ["-quality", "80"], "rgb.jpg")
    return {
        "gray.jpg": convert_to(GRADIENT + ["-colorspace", "gray"], "gray.jpg"),
        "rgb.jpg": rgb,
        "rgb444.jpg": convert_to(GRADIENT + ["-sampling-factor", "1x1"], "rgb444.jpg"),
        "progressive.jpg": convert_to(GRADIENT + ["-interlace", "JPEG"], "progressive.jpg"),
        "exif_ii_profile.jpg": jpeg_with(rgb, [exif_segment(exif_block(False, 6)), icc_segment(icc_profile())]),
        "exif_mm.jpg": jpeg_with(rgb, [exif_segment(exif_block(True, 3))]),
    }


def with_tile_side(tiff, side):
    """The TIFF file with its tile width and length entries set to `side`."""
    tiff = bytearray(tiff)
    order = "<" if tiff[:2] == b"II" else ">"
    directory = struct.unpack(order + "I", tiff[4:8])[0]
    entries = struct.unpack(order + "H", tiff[directory:directory + 2])[0]
    for entry in range(directory + 2, directory + 2 + 12 * entries, 12):
        tag, kind = struct.unpack(order + "HH", tiff[entry:entry + 4])
        if tag in (322, 323):
            tiff[entry + 8:entry + 12] = struct.pack(order + ("HH" if kind == 3 else "I"), *(
                (side, 0) if kind == 3 else (side,)))
    return bytes(tiff)


def tiff_seeds():
    tiled_deflate = convert_to(["-size", "20x20", "gradient:red-blue", "-depth", "8", "-compress", "Zip",
                                "-define", "tiff:tile-geometry=16x16"], "tiles_deflate.tif")
    with tempfile.TemporaryDirectory() as folder:
        profile = os.path.join(folder, "seed.icc")
        with open(profile, "wb") as file:
            file.write(icc_profile())
        return {
            "strips.tif": convert_to(GRADIENT + ["-depth", "8", "-compress", "None"], "strips.tif"),
            "gray_lzw.tif": convert_to(GRADIENT + ["-colorspace", "gray", "-compress", "LZW"], "gray_lzw.tif"),
            "deflate.tif": convert_to(GRADIENT + ["-depth", "8", "-compress", "Zip"], "deflate.tif"),
            "packbits.tif": convert_to(GRADIENT + ["-depth", "8", "-compress", "RLE"], "packbits.tif"),
            "rgba.tif": convert_to(GRADIENT + ["-depth", "8", "-alpha", "set", "-compress", "None"], "rgba.tif"),
            "rgb16.tif": convert_to(GRADIENT + ["-depth", "16", "-compress", "None"], "rgb16.tif"),
            "tiles.tif": convert_to(["-size", "20x20", "gradient:red-blue", "-depth", "8", "-compress", "None",
                                     "-define", "tiff:tile-geometry=16x16"], "tiles.tif"),
            "tiles_deflate.tif": tiled_deflate,
            "tiles16.tif": convert_to(["-size", "20x20", "gradient:red-blue", "-depth", "16", "-compress", "LZW",
                                       "-define", "tiff:tile-geometry=16x16"], "tiles16.tif"),
            # tiles of 16384 x 16384 for a 20 x 20 image, which once had the
            # reader take 800 MB for a file of 700 bytes
            "regression_huge_tiles.tif": with_tile_side(tiled_deflate, 16384),
            "profile_orientation.tif": subprocess.run(
                ["/usr/bin/convert"] + GRADIENT + ["-strip", "-profile", profile, "-orient", "RightTop",
                                                    "-depth", "8", "-compress", "None", "tif:-"],
                check=True, capture_output=True).stdout,
        }


def exif_seeds():
    return {
        "big_endian": exif_block(True, 6),
        "little_endian": exif_block(False, 8),
    }


def carrier_seeds():
    def seed(format_index, width, height, channels, depth, large_exif, orientation, profile=b"", exif=b""):
        return bytes([format_index, width, height, channels, depth, large_exif, orientation]) + \
            struct.pack(">H", len(profile)) + profile + exif
    # format: PNG, JPEG, TIFF, PAM; channels: gray, RGB, RGBA; depth: 8, 16 bits
    return {
        "png_profile_exif": seed(0, 7, 3, 1, 0, 0, 0, icc_profile(), exif_block(True, 6)),
        "png16_orientation": seed(0, 4, 2, 2, 1, 0, 8),
        "jpeg_profile_exif": seed(1, 8, 2, 1, 0, 0, 0, icc_profile(), exif_block(False, 3)),
        "tiff_profile_orientation": seed(2, 4, 2, 2, 1, 0, 6, icc_profile()),
        "pam_metadata": seed(3, 2, 2, 2, 0, 0, 5, icc_profile(), exif_block(True, 5)),
        # profiles libpng refuses, which once failed the whole PNG file
        "regression_png_profile_not_d50": seed(0, 4, 2, 1, 0, 0, 0, broken_icc_profile()),
        "regression_png_gray_rgb_profile": seed(0, 4, 2, 0, 1, 0, 0, icc_profile()),
        # an EXIF block too large for one marker, which once took the orientation with it
        "regression_jpeg_large_exif": seed(1, 8, 2, 1, 0, 1, 0, b"", exif_block(True, 6)),
    }


def main():
    sets = {"netpbm_reader_fuzzer": netpbm_seeds(), "png_reader_fuzzer": png_seeds(),
            "jpeg_reader_fuzzer": jpeg_seeds(), "tiff_reader_fuzzer": tiff_seeds(),
            "exif_orientation_fuzzer": exif_seeds(), "metadata_carrier_fuzzer": carrier_seeds()}
    for fuzzer, seeds in sets.items():
        folder = os.path.join(CORPUS, fuzzer)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(data)


if __name__ == "__main__":
    main()
