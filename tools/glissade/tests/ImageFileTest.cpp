// PNG and netpbm files: round trips, hand-made headers and the files refused.
#include <gtest/gtest.h>

#include <png.h>

#include <vector>

#include "ImageFile.h"
#include "ScratchFolder.h"

namespace {

using namespace std::string_literals;

TEST(ImageFile, WritesAndReadsBackEveryTypeAndChannelCount) {
    struct Case {
        const char* name;
        int channels;
    };
    const Case cases[] = {{"a.png", 1}, {"b.png", 3}, {"c.png", 4}, {"d.pam", 1},
                          {"e.pam", 3}, {"f.pam", 4}, {"g.ppm", 3}, {"h.PNG", 3}};
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image written = noiseImage(7, 5, c.channels, c.channels);
        std::string error;
        ASSERT_TRUE(writeImage(scratch.file(c.name), written, error)) << error;
        Image read;
        ASSERT_TRUE(readImage(scratch.file(c.name), read, error)) << error;
        EXPECT_EQ(read.width, 7);
        EXPECT_EQ(read.height, 5);
        EXPECT_EQ(read.channels, c.channels);
        EXPECT_EQ(read.pixels, written.pixels);
    }
}

TEST(ImageFile, ReadsNetpbmHeadersWithCommentsAndGrayMaps) {
    ScratchFolder scratch;
    const std::string ppm = scratch.writeBytes("a.ppm", std::string("P6\n# made by hand\n3  2\n# samples\n255\n") +
                                                            std::string("ABCDEFGHIJKLMNOPQR"));
    const std::string pgm = scratch.writeBytes("b.pgm", "P5 2 2 255\n\x01\x02\x03\x04");
    Image image;
    std::string error;
    ASSERT_TRUE(readImage(ppm, image, error)) << error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(std::string(image.pixels.begin(), image.pixels.end()), "ABCDEFGHIJKLMNOPQR");
    ASSERT_TRUE(readImage(pgm, image, error)) << error;
    EXPECT_EQ(image.channels, 1);
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(ImageFile, RefusesBrokenAndUnsupportedFilesWithAReason) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"16-bit samples", "P6\n1 1\n65535\n\1\2\3\4\5\6", "maxval 255"},
        {"short raster", "P6\n2 2\n255\nabcde", "truncated"},
        {"too wide", "P7\nWIDTH 40000\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n", "32767"},
        {"CMYK tuples", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\nabcd", "RGB_ALPHA"},
        {"depth against tuple type", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\nabcd", "DEPTH"},
        {"header without end", "P7\nWIDTH 1\nHEIGHT 1\n", "broken PAM header"},
        {"no pixels", "P6\n0 5\n255\n", "no pixels"},
        {"letters for sizes", "P6\nwide 5\n255\n", "broken netpbm header"},
        {"another format", "GIF89a\1\0\1\0"s, "not a binary PAM, PPM or PGM"},
        {"damaged PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR garbage"s, "not a readable PNG"},
        {"empty file", "", "not a binary PAM, PPM or PGM"},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch.writeBytes("bad", c.bytes);
        Image image;
        std::string error;
        EXPECT_FALSE(readImage(path, image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    Image image;
    std::string error;
    EXPECT_FALSE(readImage(scratch.file("missing.png"), image, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// Writes a PNG through libpng's simple interface, in a form the tool never writes.
void writeSimplePng(const std::string& path, png_uint_32 format, const void* pixels, const void* colormap,
                    int entries) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = format;
    image.colormap_entries = entries;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colormap)) << image.message;
}

TEST(ImageFile, ExpandsPalettePngAndRefusesSixteenBits) {
    ScratchFolder scratch;
    const uint8_t colormap[] = {10, 20, 30, 200, 150, 100};
    const uint8_t indices[] = {0, 1, 1, 0};
    writeSimplePng(scratch.file("palette.png"), PNG_FORMAT_RGB_COLORMAP, indices, colormap, 2);
    const uint16_t deep[12] = {};
    writeSimplePng(scratch.file("deep.png"), PNG_FORMAT_LINEAR_RGB, deep, nullptr, 0);

    Image image;
    std::string error;
    ASSERT_TRUE(readImage(scratch.file("palette.png"), image, error)) << error;
    EXPECT_EQ(image.channels, 3);
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{10, 20, 30, 200, 150, 100, 200, 150, 100, 10, 20, 30}));
    EXPECT_FALSE(readImage(scratch.file("deep.png"), image, error));
    EXPECT_NE(error.find("16-bit"), std::string::npos) << error;
}

TEST(ImageFile, WritesOnlyWhatTheTypeCanHold) {
    ScratchFolder scratch;
    std::string error;
    EXPECT_FALSE(writeImage(scratch.file("a.ppm"), noiseImage(2, 2, 4, 1), error));
    EXPECT_NE(error.find("alpha"), std::string::npos) << error;
    EXPECT_FALSE(writeImage(scratch.file("a.bmp"), noiseImage(2, 2, 3, 1), error));
    EXPECT_NE(error.find(".png, .pam or .ppm"), std::string::npos) << error;
    EXPECT_FALSE(writeImage(scratch.file("no-such-folder/a.png"), noiseImage(2, 2, 3, 1), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
