// The tool with 16-bit files: what it reads and writes at 16 bits, how close
// that stays to the 8-bit route, and what it keeps that 8 bits lose. Files
// are checked against their stored bytes where a fault in the tool's own
// reader could hide one in its writer.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ImageFile.h"
#include "ScratchFolder.h"
#include "ToolProcess.h"

namespace {

constexpr int deepMaximum = 65535;

std::vector<uint16_t> samplesOf(const Image& image) {
    std::vector<uint16_t> samples(image.pixels.size() / 2);
    std::memcpy(samples.data(), image.pixels.data(), samples.size() * 2);
    return samples;
}

Image deepImage(int width, int height, int channels, const std::vector<uint16_t>& samples) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.sampleBytes = 2;
    image.pixels.resize(samples.size() * 2);
    std::memcpy(image.pixels.data(), samples.data(), image.pixels.size());
    return image;
}

Image readBack(const std::string& path) {
    Image image;
    std::string error;
    EXPECT_TRUE(readImage(path, image, error)) << error;
    return image;
}

void smooth(const std::string& arguments) {
    const ToolAnswer answer = runTool(arguments);
    ASSERT_EQ(answer.exitCode, 0) << answer.messages;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The samples of a 16-bit PAM as stored, most significant byte first, read
// here without the tool's reader.
std::vector<uint16_t> storedPamSamples(const std::string& path) {
    const std::string bytes = contentOf(path);
    const size_t start = bytes.find("ENDHDR\n");
    EXPECT_NE(bytes.find("MAXVAL 65535\n"), std::string::npos);
    std::vector<uint16_t> samples;
    for (size_t i = start + 7; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<uint8_t>(bytes[i]), low = static_cast<uint8_t>(bytes[i + 1]);
        samples.push_back(static_cast<uint16_t>(high << 8 | low));
    }
    return samples;
}

std::string pamBytes(int width, int height, const std::vector<uint16_t>& samples) {
    std::string bytes = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                        "\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\n";
    for (uint16_t sample : samples) {
        bytes += static_cast<char>(sample >> 8);
        bytes += static_cast<char>(sample & 0xFF);
    }
    return bytes;
}

// The samples of a 16-bit PNG as libpng reads them with no transformation:
// most significant byte first, as stored.
bool readStoredPng(const std::string& path, std::vector<uint8_t>& bytes, png_structp png, png_infop info) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file || setjmp(png_jmpbuf(png))) {
        if (file)
            std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    bytes.resize(png_get_rowbytes(png, info) * png_get_image_height(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
        png_read_row(png, bytes.data() + y * png_get_rowbytes(png, info), nullptr);
    std::fclose(file);
    return png_get_bit_depth(png, info) == 16;
}

std::vector<uint16_t> storedPngSamples(const std::string& path) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> bytes;
    const bool deep = readStoredPng(path, bytes, png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    EXPECT_TRUE(deep) << path;
    std::vector<uint16_t> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]));
    return samples;
}

// An 8-bit image whose samples are all v x 257 at 16 bits meets the 8-bit
// route on the same working values: reduced by rounding, the 16-bit result
// is the 8-bit one within a level, and --depth 8 (or a JPEG output) stores
// exactly what the 8-bit route stores. Alpha passes through at 16 bits.
TEST(DeepColour, EightBitValuesWidenedSmoothLikeTheEightBitRoute) {
    struct Case {
        const char* type;
        int channels;
    };
    const Case cases[] = {{"png", 3}, {"tif", 3}, {"tif", 4}, {"pam", 3}, {"png", 4}};
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.channels));
        const Image narrow = noiseImage(97, 61, c.channels, 5);
        std::vector<uint16_t> wide(narrow.pixels.begin(), narrow.pixels.end());
        std::mt19937 random(3);
        for (size_t i = 0; i < wide.size(); ++i)
            // alpha of every 16-bit value, its two bytes unlike, to be passed on as it is
            wide[i] = c.channels == 4 && i % 4 == 3 ? static_cast<uint16_t>(random()) : wide[i] * 257;
        const std::string type = std::string(".") + c.type;
        std::string error;
        ASSERT_TRUE(writeImage(scratch.file("narrow" + type), narrow, error)) << error;
        ASSERT_TRUE(writeImage(scratch.file("deep" + type), deepImage(97, 61, c.channels, wide), error)) << error;
        const std::string options = " --radius 9 --detail 4";
        smooth(quoted(scratch.file("narrow" + type)) + " " + quoted(scratch.file("narrow-out" + type)) + options);
        smooth(quoted(scratch.file("deep" + type)) + " " + quoted(scratch.file("deep-out" + type)) + options);
        smooth(quoted(scratch.file("deep" + type)) + " " + quoted(scratch.file("reduced" + type)) + options +
               " --depth 8");

        const Image eightBit = readBack(scratch.file("narrow-out" + type));
        const Image deep = readBack(scratch.file("deep-out" + type));
        ASSERT_EQ(deep.sampleBytes, 2);
        const std::vector<uint16_t> samples = samplesOf(deep);
        ASSERT_EQ(samples.size(), eightBit.pixels.size());
        int largest = 0;
        double sum = 0;
        bool deeperThanEightBits = false;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (c.channels == 4 && i % 4 == 3) {
                ASSERT_EQ(samples[i], wide[i]) << "alpha at " << i;
                continue;
            }
            const int rounded = (samples[i] * 255 + deepMaximum / 2) / deepMaximum;
            largest = std::max(largest, std::abs(rounded - eightBit.pixels[i]));
            sum += std::abs(rounded - eightBit.pixels[i]);
            deeperThanEightBits = deeperThanEightBits || samples[i] % 257 != 0;
        }
        EXPECT_LE(largest, 1);
        EXPECT_LE(sum / samples.size(), 0.6);
        // the result is not the 8-bit one widened
        EXPECT_TRUE(deeperThanEightBits);

        const Image reduced = readBack(scratch.file("reduced" + type));
        EXPECT_EQ(reduced.sampleBytes, 1);
        if (c.channels == 3) {
            EXPECT_TRUE(reduced.pixels == eightBit.pixels);
        } else {
            // only the alpha, rounded where the colour's store truncates, differs
            for (size_t i = 0; i < reduced.pixels.size(); ++i)
                ASSERT_EQ(reduced.pixels[i],
                          i % 4 == 3 ? (wide[i] * 255 + deepMaximum / 2) / deepMaximum : eightBit.pixels[i])
                    << i;
        }
        if (c.channels == 3) {
            smooth(quoted(scratch.file("narrow" + type)) + " " + quoted(scratch.file("narrow.jpg")) + options);
            smooth(quoted(scratch.file("deep" + type)) + " " + quoted(scratch.file("deep.jpg")) + options);
            EXPECT_TRUE(contentOf(scratch.file("deep.jpg")) == contentOf(scratch.file("narrow.jpg")));
        }
    }
}

// A gentle ramp with noise: 1,000 16-bit levels across 1,600 pixels under
// noise of sigma 150, smoothed at radius 60. At 16 bits the result follows
// the ramp in many small steps; at 8 bits the ramp is a few bands. The input
// is written here most significant byte first, and the outputs are read
// without the tool's readers, so a byte order mistaken in reading or in
// writing shows as a result far from the ramp.
TEST(DeepColour, AGentleRampKeepsItsLevelsAtSixteenBits) {
    constexpr int width = 1600, height = 12, start = 30000, levels = 1000;
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 150);
    std::vector<uint16_t> samples;
    std::vector<int> ramp(width);
    for (int x = 0; x < width; ++x)
        ramp[x] = start + x * levels / width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                samples.push_back(static_cast<uint16_t>(std::lround(ramp[x] + noise(random))));
    ScratchFolder scratch;
    const std::string input = scratch.writeBytes("ramp.pam", pamBytes(width, height, samples));
    const std::string options = " --radius 60";
    smooth(quoted(input) + " " + quoted(scratch.file("out.pam")) + options);
    smooth(quoted(input) + " " + quoted(scratch.file("out.png")) + options);
    smooth(quoted(input) + " " + quoted(scratch.file("out.tif")) + options);
    smooth(quoted(input) + " " + quoted(scratch.file("out8.pam")) + options + " --depth 8");

    const std::vector<uint16_t> pam = storedPamSamples(scratch.file("out.pam"));
    ASSERT_EQ(pam.size(), samples.size());
    EXPECT_TRUE(storedPngSamples(scratch.file("out.png")) == pam);
    // libtiff keeps the byte order itself: the TIFF is read as the tool reads it
    EXPECT_TRUE(samplesOf(readBack(scratch.file("out.tif"))) == pam);

    const size_t middleRow = static_cast<size_t>(height / 2) * width * 3;
    std::set<int> deepLevels, narrowLevels;
    double farFromRamp = 0;
    const Image narrow = readBack(scratch.file("out8.pam"));
    for (int x = 0; x < width; ++x) {
        const size_t i = middleRow + x * 3;
        deepLevels.insert(pam[i]);
        narrowLevels.insert(narrow.pixels[i]);
        farFromRamp += std::abs(pam[i] - ramp[x]);
    }
    EXPECT_GE(deepLevels.size(), 40u);
    EXPECT_LE(narrowLevels.size(), 6u);
    // the noise is gone and the ramp kept: on average well within the noise's sigma
    EXPECT_LT(farFromRamp / width, 60);
}

// A 16-bit mask selects as finely as it is stored. On an 8-bit image it is
// rounded to 8 bits: a mask whose values round to an 8-bit mask's gives that
// mask's result exactly. On a 16-bit image, 0 keeps the input exactly and
// 65535 takes the smoothed value.
TEST(DeepColour, SixteenBitMasksSelectLikeEightBitOnes) {
    constexpr int width = 64, height = 40;
    ScratchFolder scratch;
    Image narrowMask = noiseImage(width, height, 1, 9);
    std::vector<uint16_t> deepMask(narrowMask.pixels.size());
    for (size_t i = 0; i < deepMask.size(); ++i) {
        const int x = static_cast<int>(i % width);
        uint8_t& m = narrowMask.pixels[i];
        m = x < 16 ? 0 : x >= 48 ? 255 : m;
        // between the ends, off the 8-bit grid by less than half a level, its two bytes unlike
        deepMask[i] = static_cast<uint16_t>(m * 257 + (m == 255 || m == 0 ? 0 : 100));
    }
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("mask8.pgm"), narrowMask, error)) << error;
    ASSERT_TRUE(writeImage(scratch.file("mask16.png"), deepImage(width, height, 1, deepMask), error)) << error;
    const std::string pgmMask = scratch.writeBytes("mask16.pgm", [&] {
        std::string bytes = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n65535\n";
        for (uint16_t m : deepMask)
            bytes += std::string{static_cast<char>(m >> 8), static_cast<char>(m & 0xFF)};
        return bytes;
    }());
    ASSERT_TRUE(writeImage(scratch.file("image.png"), noiseImage(width, height, 3, 4), error)) << error;
    const std::string image = quoted(scratch.file("image.png")) + " ";
    smooth(image + quoted(scratch.file("by8.png")) + " --radius 12 --mask " + quoted(scratch.file("mask8.pgm")));
    smooth(image + quoted(scratch.file("by16pgm.png")) + " --radius 12 --mask " + quoted(pgmMask));
    smooth(image + quoted(scratch.file("by16png.png")) + " --radius 12 --mask " + quoted(scratch.file("mask16.png")));
    const std::vector<uint8_t> by8 = readBack(scratch.file("by8.png")).pixels;
    EXPECT_TRUE(readBack(scratch.file("by16pgm.png")).pixels == by8);
    EXPECT_TRUE(readBack(scratch.file("by16png.png")).pixels == by8);

    std::vector<uint16_t> deepSamples(width * height * 3);
    std::mt19937 random(2);
    for (uint16_t& sample : deepSamples)
        sample = static_cast<uint16_t>(20000 + random() % 20000);
    ASSERT_TRUE(writeImage(scratch.file("deep.tif"), deepImage(width, height, 3, deepSamples), error)) << error;
    const std::string deep = quoted(scratch.file("deep.tif")) + " ";
    smooth(deep + quoted(scratch.file("masked.tif")) + " --radius 12 --mask " + quoted(pgmMask));
    smooth(deep + quoted(scratch.file("whole.tif")) + " --radius 12");
    const std::vector<uint16_t> masked = samplesOf(readBack(scratch.file("masked.tif")));
    const std::vector<uint16_t> whole = samplesOf(readBack(scratch.file("whole.tif")));
    ASSERT_EQ(masked.size(), deepSamples.size());
    for (size_t i = 0; i < masked.size(); ++i) {
        const int x = static_cast<int>(i / 3 % width);
        if (x < 16) {
            ASSERT_EQ(masked[i], deepSamples[i]) << i;
        } else if (x >= 48) {
            ASSERT_NEAR(masked[i], whole[i], 1) << i;
        }
    }
}

}  // namespace
