// PNG and netpbm files: round trips, hand-made headers and the files refused.
#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ExifOrientation.h"
#include "ImageFile.h"
#include "OversizedFiles.h"
#include "PngRowCompressor.h"
#include "PngFile.h"
#include "ScratchFolder.h"
#include "WholeImageWriters.h"

namespace {

using namespace std::string_literals;

// A 2 x 2 RGB TIFF file of `bitsPerSample` made by hand, rows `rowBytes` apart;
// false when it cannot be opened.
bool writeSmallRgbTiff(const std::string& path, int bitsPerSample, const void* pixels, size_t rowBytes) {
    // A null handle from TIFFOpen is the only failure reported; the fields set and the scanlines
    // written after it are not checked.
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2u);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(3));
    // The depth goes in as given, so a caller can make files of depths the reader refuses, such as
    // 12 bits.
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bitsPerSample));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Two rows, each taken `rowBytes` after the last; for 16-bit RGB that is 2 pixels x 3 samples
    // x 2 bytes = 12.
    for (uint32_t y = 0; y < 2; ++y)
        TIFFWriteScanline(tiff, static_cast<uint8_t*>(const_cast<void*>(pixels)) + rowBytes * y, y, 0);
    TIFFClose(tiff);
    return true;
}

TEST(ImageFile, WritesAndReadsBackEveryTypeAndChannelCount) {
    struct Case {
        const char* name;
        int channels;
    };
    // Upper-case extensions and .tiff are expected to be accepted like the lower-case ones, and
    // each type is tried with each channel count it can hold.
    const Case cases[] = {{"a.png", 1},  {"b.png", 3}, {"c.png", 4}, {"d.pam", 1}, {"e.pam", 3},
                          {"f.pam", 4},  {"g.ppm", 3}, {"h.PNG", 3}, {"i.tif", 1}, {"j.tif", 3},
                          {"k.tiff", 4}, {"l.TIF", 3}, {"m.pgm", 1}};
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed is the channel count, so calling noiseImage again with the same arguments gives
        // the same pixels, which is what the first comparison below relies on.
        const Image written = noiseImage(7, 5, c.channels, c.channels);
        std::string error;
        ASSERT_TRUE(writeImage(scratch.file(c.name), written, error)) << error;
        Image read;
        ASSERT_TRUE(readImage(scratch.file(c.name), read, error)) << error;
        EXPECT_EQ(read.width, 7);
        EXPECT_EQ(read.height, 5);
        EXPECT_EQ(read.channels, c.channels);
        // neither the file nor the image written from may differ from the original
        EXPECT_EQ(read.pixels, noiseImage(7, 5, c.channels, c.channels).pixels);
        EXPECT_EQ(written.pixels, read.pixels);
    }
}

TEST(ImageFile, ReadsNetpbmHeadersWithCommentsAndGrayMaps) {
    ScratchFolder scratch;
    // Comments between the fields and two spaces between width and height; 3 x 2 pixels x 3
    // samples take the 18 letters A to R.
    const std::string ppm = scratch.writeBytes("a.ppm", std::string("P6\n# made by hand\n3  2\n# samples\n255\n") +
                                                            std::string("ABCDEFGHIJKLMNOPQR"));
    // The whole P5 header on one line, separated by spaces only; 2 x 2 gray pixels are the four
    // bytes after it.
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

// The threads of this process, as the system lists them.
size_t threadsRunning() {
    // Each entry of /proc/self/task is one thread of this process, so this works only where that
    // Linux folder exists.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST(ImageFile, DecodesAheadOnlyForACallerThatReadsTheRows) {
    // taller than the rows decoded ahead, so a decoding thread waits for a reader
    ScratchFolder scratch;
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("tall.png"), noiseImage(8, 100, 1, 1), error)) << error;
    struct Case {
        ImageUse use;
        size_t threadsAdded;
    };
    // Reading rows must start exactly one decoding thread, and a header-only open must start none.
    for (const Case& c : {Case{ImageUse::rows, 1}, Case{ImageUse::headerOnly, 0}}) {
        SCOPED_TRACE(c.use == ImageUse::rows ? "rows" : "header only");
        const size_t before = threadsRunning();
        const std::unique_ptr<RowReader> reader = openImage(scratch.file("tall.png"), error, c.use);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->description().height, 100);
        // The count is taken while `reader` still exists, so a thread it started is still listed;
        // it ends with the reader at the end of each pass.
        EXPECT_EQ(threadsRunning() - before, c.threadsAdded);
    }
}

TEST(ImageFile, RefusesBrokenAndUnsupportedFilesWithAReason) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The 16-bit raster needs 2 x 1 x 3 samples x 2 bytes = 12 bytes and holds 9; the 8-bit one
    // needs 2 x 2 x 3 = 12 and holds 5; a width of 40000 is over the 32767 limit.
    const Case cases[] = {
        {"samples of another maxval", "P6\n1 1\n1023\n\1\2\3\4\5\6", "maxval 1023"},
        {"short 16-bit raster", "P6\n2 1\n65535\n\1\2\3\4\5\6\7\10\11", "header declares 2 x 1 pixels"},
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
        // Each case overwrites the same file "bad", and the error must name both the reason and
        // that path.
        const std::string path = scratch.writeBytes("bad", c.bytes);
        Image image;
        std::string error;
        EXPECT_FALSE(readImage(path, image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    Image image;
    std::string error;
    // A file that does not exist is refused with its own message, not a format reason.
    EXPECT_FALSE(readImage(scratch.file("missing.png"), image, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// Writes a PNG through libpng's simple interface, in a form the tool never writes.
void writeSimplePng(const std::string& path, png_uint_32 format, const void* pixels, const void* colormap,
                    int entries) {
    // libpng's simplified interface needs the structure zeroed and its version set before any
    // other field is used.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = format;
    image.colormap_entries = entries;
    // A failed ASSERT in a helper returning void ends only the helper; the calling test carries
    // on.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colormap)) << image.message;
}

// The bytes are taken as 16-bit samples in this machine's order, two bytes to a sample.
std::vector<uint16_t> deepSamplesOf(const Image& image) {
    std::vector<uint16_t> samples(image.pixels.size() / 2);
    std::memcpy(samples.data(), image.pixels.data(), samples.size() * 2);
    return samples;
}

// 16-bit files from other writers (libpng's and libtiff's own) come in with
// their samples in the machine's order: values whose two bytes differ show a
// byte order mistaken.
TEST(ImageFile, ExpandsPalettePngAndReadsOtherWritersSixteenBitFiles) {
    ScratchFolder scratch;
    // Two RGB colours in the map, and indices 0, 1, 1, 0 pick them, giving the twelve bytes
    // expected below.
    const uint8_t colormap[] = {10, 20, 30, 200, 150, 100};
    const uint8_t indices[] = {0, 1, 1, 0};
    writeSimplePng(scratch.file("palette.png"), PNG_FORMAT_RGB_COLORMAP, indices, colormap, 2);
    // Twelve samples are 2 x 2 RGB pixels; most have two different bytes, so a swapped byte order
    // changes their value.
    const std::vector<uint16_t> deep = {0x1234, 0xFEDC, 0x00FF, 0xFF00, 1, 65535, 0x8001, 0x7FFE, 300, 40000, 2, 3};
    // The linear formats of libpng's simplified interface take 16-bit samples in the machine's
    // order.
    writeSimplePng(scratch.file("deep.png"), PNG_FORMAT_LINEAR_RGB, deep.data(), nullptr, 0);
    // Rows 12 bytes apart: 2 pixels x 3 samples x 2 bytes.
    ASSERT_TRUE(writeSmallRgbTiff(scratch.file("deep.tif"), 16, deep.data(), 12));

    Image image;
    std::string error;
    ASSERT_TRUE(readImage(scratch.file("palette.png"), image, error)) << error;
    EXPECT_EQ(image.channels, 3);
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{10, 20, 30, 200, 150, 100, 200, 150, 100, 10, 20, 30}));
    for (const char* name : {"deep.png", "deep.tif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(readImage(scratch.file(name), image, error)) << error;
        EXPECT_EQ(image.sampleBytes, 2);
        EXPECT_EQ(image.channels, 3);
        EXPECT_EQ(deepSamplesOf(image), deep);
    }
}

TEST(ImageFile, WritesOnlyWhatTheTypeCanHold) {
    ScratchFolder scratch;
    std::string error;
    // Each refusal must explain itself: alpha in PPM or JPEG, an unknown extension, colour in PGM,
    // and a folder that does not exist, with the system's own message.
    EXPECT_FALSE(writeImage(scratch.file("a.ppm"), noiseImage(2, 2, 4, 1), error));
    EXPECT_NE(error.find("alpha"), std::string::npos) << error;
    EXPECT_FALSE(writeImage(scratch.file("a.bmp"), noiseImage(2, 2, 3, 1), error));
    EXPECT_NE(error.find(".png, .pam or .ppm"), std::string::npos) << error;
    EXPECT_FALSE(writeImage(scratch.file("a.jpg"), noiseImage(2, 2, 4, 1), error));
    EXPECT_NE(error.find("alpha"), std::string::npos) << error;
    EXPECT_FALSE(writeImage(scratch.file("a.pgm"), noiseImage(2, 2, 3, 1), error));
    EXPECT_NE(error.find("gray images only"), std::string::npos) << error;
    EXPECT_FALSE(writeImage(scratch.file("no-such-folder/a.png"), noiseImage(2, 2, 3, 1), error));
    EXPECT_NE(error.find("cannot write: No such file or directory"), std::string::npos) << error;
}

struct TiffLayout {
    const char* what;
    int channels;
    uint16_t compression;
    // 0: strips of two rows
    uint32_t tileSide;
};

// Writes `image` through libtiff in a layout the tool does not write itself.
void writeTiffLayout(const std::string& path, const Image& image, const TiffLayout& layout) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(image.channels));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, image.channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    // A fourth channel is declared as unassociated alpha, which is what the reader must take as
    // RGBA.
    if (image.channels == 4) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    // A writable copy, since libtiff's writing calls take a non-const buffer.
    std::vector<uint8_t> pixels = image.pixels;
    // Strips of two rows: 21 rows make 11 strips, the last holding one row.
    if (layout.tileSide == 0) {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2u);
        for (int y = 0; y < image.height; ++y)
            TIFFWriteScanline(tiff, pixels.data() + y * image.rowBytes(), y, 0);
    } else {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.tileSide);
        // One buffer for a full tile, zeroed for each tile, so the parts past the image's right
        // and bottom edges hold zeros; 37 x 21 at side 16 makes 3 x 2 tiles, the last column 5
        // pixels wide and the last row 5 high.
        std::vector<uint8_t> tile(layout.tileSide * layout.tileSide * image.channels);
        for (uint32_t top = 0; top < static_cast<uint32_t>(image.height); top += layout.tileSide)
            for (uint32_t left = 0; left < static_cast<uint32_t>(image.width); left += layout.tileSide) {
                std::fill(tile.begin(), tile.end(), 0);
                // Only the pixels inside the image are copied, each to its place within the tile.
                for (uint32_t y = top; y < std::min<uint32_t>(top + layout.tileSide, image.height); ++y)
                    for (uint32_t x = left; x < std::min<uint32_t>(left + layout.tileSide, image.width); ++x)
                        for (int c = 0; c < image.channels; ++c)
                            tile[((y - top) * layout.tileSide + (x - left)) * image.channels + c] =
                                pixels[(y * image.width + x) * image.channels + c];
                // Each tile is written at the image position of its top-left pixel.
                TIFFWriteTile(tiff, tile.data(), left, top, 0, 0);
            }
    }
    TIFFClose(tiff);
}

TEST(ImageFile, ReadsTiffInStripsAndTilesWithEveryCompression) {
    const TiffLayout layouts[] = {
        {"RGB strips, uncompressed", 3, COMPRESSION_NONE, 0},
        {"RGBA strips, LZW", 4, COMPRESSION_LZW, 0},
        {"gray strips, Deflate", 1, COMPRESSION_ADOBE_DEFLATE, 0},
        {"RGB strips, PackBits", 3, COMPRESSION_PACKBITS, 0},
        {"RGB tiles, uncompressed", 3, COMPRESSION_NONE, 16},
        {"RGBA tiles, Deflate", 4, COMPRESSION_ADOBE_DEFLATE, 16},
        {"RGB tiles, LZW", 3, COMPRESSION_LZW, 16},
    };
    ScratchFolder scratch;
    for (const TiffLayout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        // sides that leave the last tiles and strip part empty
        const Image written = noiseImage(37, 21, layout.channels, 5);
        writeTiffLayout(scratch.file("layout.tif"), written, layout);
        Image read;
        std::string error;
        ASSERT_TRUE(readImage(scratch.file("layout.tif"), read, error)) << error;
        EXPECT_EQ(read.width, 37);
        EXPECT_EQ(read.height, 21);
        EXPECT_EQ(read.channels, layout.channels);
        EXPECT_EQ(read.pixels, written.pixels);
    }
}

TEST(ImageFile, CarriesProfileAndExifWhereTheFormatHoldsThem) {
    struct Case {
        const char* name;
        bool holdsExif;
    };
    // TIFF keeps the profile and the orientation but not the EXIF block, so its block reads back
    // empty.
    const Case cases[] = {{"a.png", true}, {"b.jpg", true}, {"c.tif", false}};
    ScratchFolder scratch;
    Image written = noiseImage(16, 8, 3, 1);
    written.iccProfile = smallIccProfile();
    // a rotated camera picture, with more in its block than the orientation
    written.exif = exifWithOrientation(6) + "maker notes";
    written.orientation = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(writeImage(scratch.file(c.name), written, error)) << error;
        Image read;
        ASSERT_TRUE(readImage(scratch.file(c.name), read, error)) << error;
        EXPECT_EQ(read.iccProfile, written.iccProfile);
        EXPECT_EQ(read.orientation, 6);
        EXPECT_EQ(read.exif, c.holdsExif ? written.exif : std::string());
        // the pixels are not turned
        EXPECT_EQ(read.width, 16);
        // from a format that holds the orientation alone, to one that holds EXIF
        ASSERT_TRUE(writeImage(scratch.file("again.png"), read, error)) << error;
        ASSERT_TRUE(readImage(scratch.file("again.png"), read, error)) << error;
        // For c.tif the block read back was built by the PNG writer from the orientation alone,
        // since the TIFF gave no EXIF.
        EXPECT_EQ(exifOrientation(read.exif), 6);
    }
}

// Metadata a file of another format carried in that the format written
// cannot take as it is: the image is still written, with what can be kept.
TEST(ImageFile, WritesTheImageWhenItsMetadataCannotBeCarriedWhole) {
    ScratchFolder scratch;
    std::string error;
    Image image = noiseImage(8, 4, 3, 1);
    // larger than one JPEG marker holds, from a PNG or TIFF file
    image.exif = exifWithOrientation(6) + std::string(70000, 'n');
    image.orientation = 6;
    ASSERT_TRUE(writeImage(scratch.file("large-exif.jpg"), image, error)) << error;
    Image read;
    ASSERT_TRUE(readImage(scratch.file("large-exif.jpg"), read, error)) << error;
    EXPECT_EQ(read.orientation, 6);
    // What survives is a block holding only the orientation, the same bytes exifWithOrientation(6)
    // makes.
    EXPECT_EQ(read.exif, exifWithOrientation(6));

    // a profile a JPEG or TIFF file holds but libpng refuses: for gray, and broken
    Image gray = noiseImage(8, 4, 1, 1);
    gray.iccProfile = smallIccProfile();
    Image broken = noiseImage(8, 4, 3, 1);
    broken.iccProfile = smallIccProfile();
    broken.iccProfile[68] ^= 0x40;  // the illuminant
    for (const Image& written : {gray, broken}) {
        // Both images go to the same file, one after the other; the image is written without its
        // profile and its pixels are unchanged.
        ASSERT_TRUE(writeImage(scratch.file("refused-profile.png"), written, error)) << error;
        ASSERT_TRUE(readImage(scratch.file("refused-profile.png"), read, error)) << error;
        EXPECT_EQ(read.iccProfile, "");
        EXPECT_EQ(read.pixels, written.pixels);
    }
}

// The whole file as bytes; a file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ImageFile, NamesTheFormatItExpectedAndWhyTheFileIsNotOne) {
    ScratchFolder scratch;
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("real.jpg"), noiseImage(32, 32, 3, 1), error)) << error;
    const std::string jpeg = bytesOf(scratch.file("real.jpg"));
    Image deep = noiseImage(4, 4, 3, 1);
    // A 12-bit TIFF made from the start of a 4 x 4 image's bytes, rows 12 apart; only its depth
    // matters here.
    ASSERT_TRUE(writeSmallRgbTiff(scratch.file("deep.tif"), 12, deep.pixels.data(), 12));

    struct Case {
        std::string path;
        const char* reason;
    };
    // JPEG bytes under a .tif name must be named as JPEG; half a JPEG is reported as cut short; a
    // start and end marker with nothing between is unreadable.
    const Case cases[] = {
        {scratch.writeBytes("garbage.png", "this is no picture"),
         "not a PNG file: it does not start with the PNG signature"},
        {scratch.writeBytes("photo.tif", jpeg), "not a TIFF file: it holds a JPEG image"},
        {scratch.writeBytes("empty.jpg", ""), "not a JPEG file"},
        {scratch.writeBytes("cut.jpg", jpeg.substr(0, jpeg.size() / 2)), "truncated"},
        {scratch.writeBytes("no-image.jpg", "\xFF\xD8\xFF\xD9"), "not a readable JPEG file"},
        {scratch.file("deep.tif"), "12-bit TIFF samples are not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Image image;
        EXPECT_FALSE(readImage(c.path, image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

TEST(ImageFile, RefusesHeadersThatPromiseMorePixelsThanTheFileHolds) {
    ScratchFolder scratch;
    // writeOversizedFiles gives each file with the reason its header is refused; every error must
    // also name the 32767 x 32767 limit.
    for (const OversizedFile& file : writeOversizedFiles(scratch)) {
        SCOPED_TRACE(file.path);
        Image image;
        std::string error;
        EXPECT_FALSE(readImage(file.path, image, error));
        EXPECT_NE(error.find(file.reason), std::string::npos) << error;
        EXPECT_NE(error.find("32767 x 32767"), std::string::npos) << error;
        // A refused file leaves the image with no pixels.
        EXPECT_TRUE(image.pixels.empty());
    }
}

// Row by row, whatever the image's shape: one row, one column, and output
// longer than the compressor's piece of output at a time.
TEST(ImageFile, PngRowsCompressedOneByOneMakeOneValidStream) {
    struct Shape {
        int width;
        int height;
        int channels;
    };
    // A single pixel, a single row, a single column, and a 500 x 400 image whose output is longer
    // than the compressor's piece of output at a time.
    for (const Shape shape :
         {Shape{37, 21, 3}, Shape{1, 1, 1}, Shape{300, 1, 4}, Shape{1, 300, 3}, Shape{500, 400, 3}}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        const Image image = noiseImage(shape.width, shape.height, shape.channels, 9);
        // every row "up"-filtered: its filter byte, then the difference to the row above
        std::vector<uint8_t> filtered;
        for (int y = 0; y < image.height; ++y) {
            // Filter byte 2 is PNG's Up filter; row 0 takes the row above as zeros, and the
            // unsigned subtraction wraps modulo 256 as the filter requires.
            filtered.push_back(2);
            for (int i = 0; i < image.rowBytes(); ++i) {
                const uint8_t above = y > 0 ? image.pixels[(y - 1) * image.rowBytes() + i] : 0;
                filtered.push_back(static_cast<uint8_t>(image.pixels[y * image.rowBytes() + i] - above));
            }
        }
        // Plain rows go in, and the stream is compared with the Up-filtered rows, so the
        // compressor must filter them itself.
        PngRowCompressor compressor(image.rowBytes(), image.height, 1, Z_RLE);
        for (int y = 0; y < image.height; ++y)
            ASSERT_TRUE(compressor.addRow(image.pixels.data() + y * image.rowBytes()));
        // a row beyond the image has no place in the stream
        EXPECT_FALSE(compressor.addRow(image.pixels.data()));
        const std::string& stream = compressor.output();
        // One spare byte, so a stream one byte too long still inflates and then fails the
        // comparison.
        std::vector<uint8_t> unpacked(filtered.size() + 1);
        uLongf unpackedBytes = unpacked.size();
        // uncompress checks the stream's checksum as well
        ASSERT_EQ(uncompress(unpacked.data(), &unpackedBytes, reinterpret_cast<const Bytef*>(stream.data()),
                             stream.size()),
                  Z_OK);
        // The buffer is cut to the bytes that uncompress actually produced.
        unpacked.resize(unpackedBytes);
        EXPECT_EQ(unpacked, filtered);
    }
}

// Every writer, fed a row at a time, gives the very bytes the writers that
// took the whole image gave: PNG's pixel data in one stream (several chunks
// of it), JPEG's two qualities, TIFF's strips, the metadata.
TEST(ImageFile, StreamedWritersGiveTheBytesTheWholeImageWritersGave) {
    struct Case {
        const char* name;
        int channels;
        int width;
        int height;
        int quality;
        bool metadata;
    };
    // Quality 60 on j.jpg tries the second JPEG quality; 1 x 300, 600 x 1 and the large images
    // spread the PNG data over several chunks; some cases carry a profile and EXIF.
    const Case cases[] = {
        {"a.png", 3, 7, 5, 95, false},     {"b.png", 1, 1, 1, 95, false},     {"c.png", 4, 1, 300, 95, true},
        {"d.png", 3, 600, 1, 95, false},   {"e.png", 3, 500, 400, 95, true},  {"f.png", 4, 300, 900, 95, false},
        {"g.png", 4, 300, 900, 95, true},  {"h.png", 3, 500, 400, 95, false}, {"i.jpg", 3, 300, 200, 95, true},
        {"j.jpg", 3, 301, 203, 60, false}, {"k.jpg", 1, 40, 30, 95, false},   {"l.tif", 3, 50, 2000, 95, true},
        {"m.tif", 4, 33, 7, 95, false},    {"n.tif", 1, 1, 1, 95, false},     {"o.pam", 4, 13, 11, 95, false},
        {"p.pam", 1, 13, 11, 95, false},   {"q.ppm", 3, 13, 11, 95, false},   {"r.pgm", 1, 13, 11, 95, false},
    };
    ScratchFolder scratch;
    // Each case takes the next seed, so no two images share their noise.
    unsigned seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = noiseImage(c.width, c.height, c.channels, ++seed);
        if (c.metadata) {
            image.iccProfile = smallIccProfile();
            image.exif = exifWithOrientation(8) + "maker notes";
            image.orientation = 8;
        }
        const WriteSettings settings{c.quality};
        std::string error;
        ASSERT_TRUE(writeImage(scratch.file(c.name), image, error, settings)) << error;
        // An empty reference means no whole-image writer for that name, which must not pass as an
        // empty file.
        const std::string expected = wholeImageFile(c.name, image, c.quality);
        ASSERT_FALSE(expected.empty());
        // Comparing with == inside EXPECT_TRUE reports only the result on failure, not two whole
        // files.
        EXPECT_TRUE(bytesOf(scratch.file(c.name)) == expected);
    }
}

// The passes of an interlaced file each cover the whole image: it is read whole.
TEST(ImageFile, ReadsAnInterlacedPng) {
    ScratchFolder scratch;
    const Image written = noiseImage(19, 13, 3, 4);
    FILE* file = std::fopen(scratch.file("interlaced.png").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Adam7 interlacing on 19 x 13, sides not multiples of 8, so some passes cover only part of
    // the image.
    png_set_IHDR(png, info, 19, 13, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < 13; ++y)
        rows.push_back(const_cast<png_bytep>(written.pixels.data() + y * written.rowBytes()));
    // png_write_image writes every interlace pass from the full rows.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);

    Image read;
    std::string error;
    ASSERT_TRUE(readImage(scratch.file("interlaced.png"), read, error)) << error;
    // The passes are merged back into the rows that were written.
    EXPECT_EQ(read.pixels, written.pixels);
}

}  // namespace
