// The glissade program run on tiny files: what it writes and how it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ExifOrientation.h"
#include "ImageFile.h"
#include "PlugInRun.h"
#include "ScratchFolder.h"
#include "ToolProcess.h"
#include "engine/PlainSmoothing.h"

namespace {

Image readBack(const std::string& path) {
    Image image;
    std::string error;
    EXPECT_TRUE(readImage(path, image, error)) << error;
    return image;
}

// What the plug-in's selectors give for the image: its final run as a host
// would call it, with the whole image in memory.
std::vector<uint8_t> plugInPixels(const Image& image, const Image* mask, int radius, int detail) {
    Image output = image;
    EXPECT_EQ(smoothWithPlugIn(image, mask, SmoothSettings{radius, detail, 1}, nullptr, output), 0);
    return output.pixels;
}

// What the plain per-pixel engine gives.
std::vector<uint8_t> expectedPixels(const Image& image, const Image* mask, int radius) {
    std::vector<uint8_t> output(image.pixels.size());
    SmoothingImages images;
    images.planes = image.channels;
    images.source = {image.pixels.data(), image.rowBytes()};
    if (mask)
        images.mask = {mask->pixels.data(), mask->rowBytes()};
    images.destination = {output.data(), image.rowBytes()};
    smoothPlainly(images, image.width, image.height, radius);
    return output;
}

// The tool reads, smooths and writes a band of rows at a time: every format
// in and out, masks of every format, and shapes whose rows roll through the
// run's buffers many times, one row and one column among them.
TEST(GlissadeTool, SmoothsEveryFileTypeAndShapeLikeThePlugIn) {
    struct Case {
        const char* input;
        const char* output;
        int channels;
        // "" for none
        const char* mask;
        int radius;
        // 0: leave the thread count to the tool
        int threads;
        int width;
        int height;
    };
    // the large cases have work enough to be shared among threads
    const Case cases[] = {
        {"in.png", "out.png", 3, "", 40, 0, 29, 26},          {"in.png", "out.pam", 4, "mask.png", 100, 1, 29, 26},
        {"in.pam", "out.pam", 4, "", 0, 2, 29, 26},           {"in.ppm", "out.ppm", 3, "mask.pgm", 127, 0, 29, 26},
        {"in.ppm", "out.png", 3, "", 0, 0, 29, 26},           {"in.png", "out.png", 3, "mask.tif", 100, 3, 230, 70},
        {"in.pam", "out.pam", 4, "", 40, 1, 230, 70},         {"in.tif", "out.tif", 4, "mask.pam", 40, 0, 29, 26},
        {"in.tif", "out.png", 3, "", 100, 2, 230, 70},        {"in.png", "out.tiff", 3, "", 40, 0, 29, 26},
        {"in.jpg", "out.png", 3, "mask.png", 40, 0, 230, 70}, {"in.JPEG", "out.pam", 3, "", 100, 1, 29, 26},
        {"in.pam", "out.pam", 3, "mask.pgm", 40, 2, 300, 1},  {"in.png", "out.png", 4, "mask.png", 100, 2, 1, 300},
        {"in.ppm", "out.tif", 3, "mask.tif", 100, 2, 9, 700}, {"in.tif", "out.pam", 4, "mask.pam", 0, 1, 40, 500},
        {"in.png", "out.png", 4, "", 127, 2, 300, 260},       {"in.jpg", "out.ppm", 3, "", 40, 2, 17, 400},
    };
    ScratchFolder scratch;
    unsigned seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " -> " + c.output + " " + std::to_string(c.width) + " x " +
                     std::to_string(c.height) + " radius " + std::to_string(c.radius) + " mask " + c.mask);
        const Image image = noiseImage(c.width, c.height, c.channels, ++seed);
        const Image mask = noiseImage(c.width, c.height, 1, ++seed);
        const bool withMask = c.mask[0] != '\0';
        std::string error;
        ASSERT_TRUE(writeImage(scratch.file(c.input), image, error)) << error;
        std::string arguments = quoted(scratch.file(c.input)) + " " + quoted(scratch.file(c.output)) + " --radius " +
                                std::to_string(c.radius) + " --detail 3";
        if (withMask) {
            ASSERT_TRUE(writeImage(scratch.file(c.mask), mask, error)) << error;
            arguments += " --mask " + quoted(scratch.file(c.mask));
        }
        if (c.threads > 0)
            arguments += " --threads " + std::to_string(c.threads);
        const ToolAnswer answer = runTool(arguments);
        ASSERT_EQ(answer.exitCode, 0) << answer.messages;
        // a JPEG input is smoothed as it decodes
        const Image input = readBack(scratch.file(c.input));
        const Image smoothed = readBack(scratch.file(c.output));
        EXPECT_EQ(smoothed.channels, c.channels);
        EXPECT_TRUE(smoothed.pixels == plugInPixels(input, withMask ? &mask : nullptr, c.radius, 3));
        std::filesystem::remove(scratch.file(c.output));
    }
}

double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return a.empty() ? 0 : sum / a.size();
}

// A ramp in each channel with a step and noise on it: what a photo of a plain
// wall with an edge looks like, smooth once the noise is gone.
Image noisyRamp(int width, int height) {
    Image image = noiseImage(width, height, 3, 11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                uint8_t& sample = image.pixels[(static_cast<size_t>(y) * width + x) * 3 + c];
                const int noise = sample % 41 - 20;
                sample =
                    static_cast<uint8_t>(std::clamp(40 + x + 30 * c + (x > width * 3 / 5 ? 60 : 0) + noise, 0, 255));
            }
    return image;
}

TEST(GlissadeTool, WritesJpegCloseToThePlugInsResultAtTheQualityAsked) {
    // at quality 95 a sample moves by less than one level on average; the
    // unsmoothed image is many times farther from the result
    constexpr double tolerance = 1.5;
    ScratchFolder scratch;
    const Image image = noisyRamp(120, 90);
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("in.png"), image, error)) << error;
    const std::vector<uint8_t> expected = expectedPixels(image, nullptr, 100);
    ASSERT_GT(meanDifference(image.pixels, expected), 4 * tolerance);

    const std::string in = quoted(scratch.file("in.png"));
    ASSERT_EQ(runTool(in + " " + quoted(scratch.file("fine.jpg")) + " --radius 100").exitCode, 0);
    ASSERT_EQ(runTool(in + " " + quoted(scratch.file("coarse.jpg")) + " --radius 100 --quality 20").exitCode, 0);
    const Image fine = readBack(scratch.file("fine.jpg"));
    const Image coarse = readBack(scratch.file("coarse.jpg"));
    ASSERT_EQ(fine.pixels.size(), expected.size());
    EXPECT_LE(meanDifference(fine.pixels, expected), tolerance);
    EXPECT_GT(meanDifference(coarse.pixels, expected), meanDifference(fine.pixels, expected));
    EXPECT_LT(std::filesystem::file_size(scratch.file("coarse.jpg")),
              std::filesystem::file_size(scratch.file("fine.jpg")));
}

TEST(GlissadeTool, RefusesWithAMessageAndWritesNothing) {
    ScratchFolder scratch;
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("in.png"), noiseImage(6, 4, 3, 1), error));
    ASSERT_TRUE(writeImage(scratch.file("gray.png"), noiseImage(6, 4, 1, 2), error));
    ASSERT_TRUE(writeImage(scratch.file("small-mask.png"), noiseImage(3, 3, 1, 3), error));
    ASSERT_TRUE(writeImage(scratch.file("colour-mask.png"), noiseImage(6, 4, 3, 4), error));
    const std::string in = quoted(scratch.file("in.png"));
    const std::string out = quoted(scratch.file("out.png"));

    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {quoted(scratch.file("missing.png")) + " " + out + " --radius 4", 1, "cannot open"},
        {quoted(scratch.file("missing.png")) + " " + out + " --radius 4", 1, "No such file or directory"},
        {in + " " + out + " --radius 4 --quality 0", 2, "--quality must be a whole number from 1 to 100"},
        {in + " " + out + " --radius 4 --quality 101", 2, "from 1 to 100"},
        {in + " " + out + " --radius 4 --out-dir", 2, "--out-dir needs a value"},
        {in + " " + out + " " + in + " --radius 4", 2, "several inputs need --out-dir"},
        {in + " " + quoted(scratch.file("out.jpg")) + " --radius 4 --mask " + in, 1, "must be a gray image"},
        {in + " " + out + " --radius 128", 2, "--radius must be a whole number from 0 to 127"},
        {in + " " + out + " --radius -1", 2, "from 0 to 127"},
        {in + " " + out + " --radius 4x", 2, "from 0 to 127"},
        {in + " " + out + " --radius 4 --detail 200", 2, "--detail must be a whole number from 0 to 127"},
        {in + " " + out + " --radius", 2, "--radius needs a value"},
        {in + " " + out + " --radius 4 --threads 0", 2, "--threads must be a whole number from 1 to 64"},
        {in + " " + out + " --radius 4 --threads 65", 2, "from 1 to 64"},
        {in + " " + out + " --radius 4 --sharpen", 2, "unknown option --sharpen"},
        {in + " --radius 4", 2, "an input and an output file are needed"},
        {in + " " + out + " --radius 4 --mask " + quoted(scratch.file("small-mask.png")), 1,
         "the mask is 3 x 3 pixels, the image 6 x 4"},
        {in + " " + out + " --radius 4 --mask " + quoted(scratch.file("colour-mask.png")), 1, "must be a gray image"},
        {quoted(scratch.file("gray.png")) + " " + out + " --radius 4", 1, "an RGB or RGBA image is needed"},
        {in + " " + quoted(scratch.file("out.gif")) + " --radius 4", 1, ".png, .pam or .ppm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolAnswer answer = runTool(c.arguments);
        EXPECT_EQ(answer.exitCode, c.exitCode);
        EXPECT_NE(answer.messages.find(c.message), std::string::npos) << answer.messages;
        EXPECT_FALSE(std::filesystem::exists(scratch.file("out.png")));
    }
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `count` bytes from `from` on overwritten.
std::string spoiled(std::string bytes, size_t from, size_t count) {
    bytes.replace(from, count, std::string(count, '\xFF'));
    return bytes;
}

// Files that end early or break part way through their rows are found out
// while the output is being written: the run stops with the reader's
// message, no partial output is left, and an older output stays as it was.
TEST(GlissadeTool, AFileThatEndsOrBreaksPartWayLeavesNoOutput) {
    ScratchFolder scratch;
    std::string error;
    const Image image = noiseImage(200, 300, 3, 7);
    for (const char* name : {"whole.png", "whole.tif", "whole.jpg", "whole.pam"})
        ASSERT_TRUE(writeImage(scratch.file(name), image, error)) << error;
    ASSERT_TRUE(writeImage(scratch.file("mask.png"), noiseImage(200, 300, 1, 8), error)) << error;
    const std::string png = contentOf(scratch.file("whole.png"));
    const std::string tiff = contentOf(scratch.file("whole.tif"));
    const std::string jpeg = contentOf(scratch.file("whole.jpg"));
    const std::string pam = contentOf(scratch.file("whole.pam"));
    const std::string mask = contentOf(scratch.file("mask.png"));
    const std::string good = quoted(scratch.file("whole.png"));

    struct Case {
        const char* what;
        std::string arguments;
        const char* message;
    };
    const Case cases[] = {
        {"PNG cut short", quoted(scratch.writeBytes("cut.png", png.substr(0, png.size() * 3 / 5))),
         "cut.png: not a readable PNG file"},
        {"PNG row data spoilt", quoted(scratch.writeBytes("bad.png", spoiled(png, png.size() / 2, 64))),
         "bad.png: not a readable PNG file"},
        // libtiff writes the directory after the strips; a fifth of the file
        // holds the start of a strip, whose data then no longer inflates
        {"TIFF strips spoilt", quoted(scratch.writeBytes("bad.tif", spoiled(tiff, tiff.size() / 2, tiff.size() / 5))),
         "bad.tif: the TIFF image data cannot be read"},
        {"JPEG cut short", quoted(scratch.writeBytes("cut.jpg", jpeg.substr(0, jpeg.size() * 3 / 5))),
         "cut.jpg: the file is truncated"},
        {"PAM cut short", quoted(scratch.writeBytes("cut.pam", pam.substr(0, pam.size() * 3 / 5))),
         "cut.pam: the file is truncated"},
        {"mask cut short",
         good + " --mask " + quoted(scratch.writeBytes("cut-mask.png", mask.substr(0, mask.size() * 3 / 5))),
         "cut-mask.png: not a readable PNG file"},
    };
    const std::string older = scratch.writeBytes("out.pam", "the result of an earlier run");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* threads : {"1", "2"}) {
            const ToolAnswer answer = runTool(c.arguments + " " + quoted(older) + " --radius 40 --threads " + threads);
            EXPECT_EQ(answer.exitCode, 1);
            EXPECT_NE(answer.messages.find(c.message), std::string::npos) << answer.messages;
            EXPECT_TRUE(contentOf(older) == "the result of an earlier run");
        }
    }
    // nothing half-written beside the inputs: the five whole files, the six broken ones and the old output
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), std::filesystem::directory_iterator()),
              12);
}

// The profile and the EXIF block go from the input's header to the
// output's, written before the first row, where the output can hold them;
// 16-bit files as 8-bit ones.
TEST(GlissadeTool, CarriesTheProfileAndExifFromInputToOutput) {
    ScratchFolder scratch;
    Image image = noiseImage(40, 30, 3, 5);
    image.iccProfile = smallIccProfile();
    image.exif = exifWithOrientation(6) + "maker notes";
    image.orientation = 6;
    Image deep = image;
    deep.sampleBytes = 2;
    deep.pixels.resize(image.pixels.size() * 2, 100);
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("in.jpg"), image, error)) << error;
    ASSERT_TRUE(writeImage(scratch.file("in16.png"), deep, error)) << error;
    for (const char* input : {"in.jpg", "in16.png"}) {
        for (const char* name : {"out.png", "out.jpg", "out.tif"}) {
            SCOPED_TRACE(std::string(input) + " to " + name);
            const ToolAnswer answer =
                runTool(quoted(scratch.file(input)) + " " + quoted(scratch.file(name)) + " --radius 20");
            ASSERT_EQ(answer.exitCode, 0) << answer.messages;
            const Image smoothed = readBack(scratch.file(name));
            const bool deepOutput = std::string(input) == "in16.png" && std::string(name) != "out.jpg";
            EXPECT_EQ(smoothed.sampleBytes, deepOutput ? 2 : 1);
            EXPECT_EQ(smoothed.iccProfile, image.iccProfile);
            EXPECT_EQ(smoothed.orientation, 6);
            // TIFF keeps the orientation as a tag of its own
            EXPECT_EQ(smoothed.exif, std::string(name) == "out.tif" ? std::string() : image.exif);
        }
    }
}

// A file's bytes follow from the input, the options and the tool alone: the
// thread count, the cores and the timing of the run leave no trace. The image
// is large enough that its compressed data once came out in as many pieces
// as there were threads.
TEST(GlissadeTool, WritesTheSameBytesWhateverTheThreadCount) {
    ScratchFolder scratch;
    const Image image = noiseImage(500, 400, 3, 33);
    for (const char* type : {".png", ".tif", ".jpg"}) {
        SCOPED_TRACE(type);
        const std::string input = scratch.file(std::string("in") + type);
        std::string error;
        ASSERT_TRUE(writeImage(input, image, error)) << error;
        std::string first;
        for (const char* threads : {"", " --threads 1", " --threads 2", " --threads 7"}) {
            SCOPED_TRACE(*threads ? threads : "default threads");
            const std::string output = scratch.file(std::string("out") + type);
            const ToolAnswer answer = runTool(quoted(input) + " " + quoted(output) + " --radius 40" + threads);
            ASSERT_EQ(answer.exitCode, 0) << answer.messages;
            const std::string bytes = contentOf(output);
            ASSERT_FALSE(bytes.empty());
            if (first.empty())
                first = bytes;
            EXPECT_TRUE(bytes == first);
            std::filesystem::remove(output);
        }
    }
}

TEST(GlissadeTool, PacksTheSettingsIntoAValidFactoryBlock) {
    uint8_t block[64];
    packSettingsBlock(SmoothSettings{40, 0}, block);
    // radius 40 and detail 0 are the factory settings: the block is "DEFAULT" itself
    const uint8_t factory[10] = {0x39, 0xB5, 0x4C, 0x05, 0x14, 0x01, 0x14, 0xA0, 0x10, 0x08};
    EXPECT_TRUE(std::equal(factory, factory + 10, block));
    packSettingsBlock(SmoothSettings{127, 127}, block);
    EXPECT_EQ(block[6], 0xFE);
    EXPECT_EQ(block[9] & 0x01, 0x01);  // detail's lowest bit at position 79
    EXPECT_EQ(block[10] & 0xFC, 0xFC);
}

}  // namespace
