// Many files in one run: each written into the output folder under its own
// name and type, a bad one reported while the rest go on, no input overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ImageFile.h"
#include "ProgressBar.h"
#include "ScratchFolder.h"
#include "ToolProcess.h"
#include "engine/PlainSmoothing.h"
#include "resources/ProductVersion.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a missing file reads as an empty string.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The expected pixels: the engine's plain smoothing run on the same buffers, with source and
// destination both using the image's own row stride.
std::vector<uint8_t> smoothedByReference(const Image& image, int radius) {
    std::vector<uint8_t> output(image.pixels.size());
    SmoothingImages images;
    images.planes = image.channels;
    images.source = {image.pixels.data(), image.rowBytes()};
    images.destination = {output.data(), image.rowBytes()};
    smoothPlainly(images, image.width, image.height, radius);
    return output;
}

// A text file named .png sits between two real images. The run must go past it, exit with 1,
// report it and the count of failures, and leave no output for it. The other two must be written
// pixel for pixel as the reference smooths them.
TEST(GlissadeBatch, GoesOnPastABadFileAndSaysThatOneFailed) {
    ScratchFolder scratch;
    fs::create_directories(scratch.file("in"));
    // The two images differ in size, in channel count (3 and 4) and in type (PNG then TIFF), so
    // each output is checked against its own shape and type.
    const Image first = noiseImage(40, 30, 3, 1), last = noiseImage(30, 40, 4, 2);
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("in/first.png"), first, error)) << error;
    scratch.writeBytes("in/broken.png", "this is no picture");
    ASSERT_TRUE(writeImage(scratch.file("in/last.tif"), last, error)) << error;

    const ToolAnswer answer =
        runTool(quoted(scratch.file("in/first.png")) + " " + quoted(scratch.file("in/broken.png")) + " " +
                quoted(scratch.file("in/last.tif")) + " --out-dir " + quoted(scratch.file("out")) + " --radius 40");
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_NE(answer.messages.find("broken.png: not a PNG file"), std::string::npos) << answer.messages;
    EXPECT_NE(answer.messages.find("1 of 3 files failed"), std::string::npos) << answer.messages;
    EXPECT_FALSE(fs::exists(scratch.file("out/broken.png")));
    Image image;
    ASSERT_TRUE(readImage(scratch.file("out/first.png"), image, error)) << error;
    EXPECT_EQ(image.pixels, smoothedByReference(first, 40));
    ASSERT_TRUE(readImage(scratch.file("out/last.tif"), image, error)) << error;
    EXPECT_EQ(image.pixels, smoothedByReference(last, 40));
    // Exactly two entries, so nothing of the broken file is left in the output folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.file("out")), fs::directory_iterator()), 2);
}

TEST(GlissadeBatch, SucceedsWhenEveryFileDoes) {
    ScratchFolder scratch;
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("a.jpg"), noiseImage(20, 20, 3, 3), error)) << error;
    ASSERT_TRUE(writeImage(scratch.file("b.pam"), noiseImage(20, 20, 3, 4), error)) << error;
    // Only exit 0 and an output under each input's name and type are checked.
    const ToolAnswer answer = runTool(quoted(scratch.file("a.jpg")) + " " + quoted(scratch.file("b.pam")) +
                                      " --radius 10 --out-dir " + quoted(scratch.file("out")));
    EXPECT_EQ(answer.exitCode, 0) << answer.messages;
    EXPECT_TRUE(fs::exists(scratch.file("out/a.jpg")));
    EXPECT_TRUE(fs::exists(scratch.file("out/b.pam")));
}

// Every case must exit with 1, carry the message, and leave each input's bytes exactly as they
// were.
TEST(GlissadeBatch, NeverWritesOverAnInput) {
    ScratchFolder scratch;
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("a.png"), noiseImage(20, 20, 3, 5), error)) << error;
    fs::create_directories(scratch.file("other"));
    ASSERT_TRUE(writeImage(scratch.file("other/a.png"), noiseImage(20, 20, 3, 6), error)) << error;
    ASSERT_TRUE(writeImage(scratch.file("mask.png"), noiseImage(20, 20, 1, 7), error)) << error;
    // A second name for the same file as a.png.
    fs::create_symlink(scratch.file("a.png"), scratch.file("link.png"));
    const std::string a = quoted(scratch.file("a.png"));
    const std::string before = contentOf(scratch.file("a.png"));
    const std::string otherBefore = contentOf(scratch.file("other/a.png"));
    const std::string maskBefore = contentOf(scratch.file("mask.png"));

    struct Case {
        std::string arguments;
        const char* message;
    };
    // Each case would write an output onto an input of the same run. The inputs are: a file named
    // twice, a file reached through the symlink, the input's own folder used as --out-dir (spelled
    // plainly and with "/./"), a file that is also the mask, and a second a.png whose result would
    // replace the first.
    const Case cases[] = {
        {a + " " + a, "it is one of the inputs"},
        {a + " " + quoted(scratch.file("link.png")), "it is one of the inputs"},
        {a + " --out-dir " + quoted(scratch.path()), "it is one of the inputs"},
        {a + " --out-dir " + quoted(scratch.path() + "/./"), "it is one of the inputs"},
        {a + " " + quoted(scratch.file("mask.png")) + " --mask " + quoted(scratch.file("mask.png")),
         "it is one of the inputs"},
        // the second a.png would have replaced the first one's result, an input of this run
        {a + " " + quoted(scratch.file("other/a.png")) + " --out-dir " + quoted(scratch.file("other")),
         "it is one of the inputs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolAnswer answer = runTool(c.arguments + " --radius 10");
        EXPECT_EQ(answer.exitCode, 1);
        EXPECT_NE(answer.messages.find(c.message), std::string::npos) << answer.messages;
        EXPECT_EQ(contentOf(scratch.file("a.png")), before);
        EXPECT_EQ(contentOf(scratch.file("other/a.png")), otherBefore);
        EXPECT_EQ(contentOf(scratch.file("mask.png")), maskBefore);
    }
}

// x/a.png and y/a.png both map to out/a.png. The first is written and the second is refused, so
// out/a.png holds the smoothing of the first image, seed 8.
TEST(GlissadeBatch, TwoInputsOfOneNameDoNotMeetInTheOutputFolder) {
    ScratchFolder scratch;
    std::string error;
    fs::create_directories(scratch.file("x"));
    fs::create_directories(scratch.file("y"));
    ASSERT_TRUE(writeImage(scratch.file("x/a.png"), noiseImage(20, 20, 3, 8), error)) << error;
    ASSERT_TRUE(writeImage(scratch.file("y/a.png"), noiseImage(20, 20, 3, 9), error)) << error;
    const ToolAnswer answer = runTool(quoted(scratch.file("x/a.png")) + " " + quoted(scratch.file("y/a.png")) +
                                      " --radius 10 --out-dir " + quoted(scratch.file("out")));
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_NE(answer.messages.find("another input of the same name"), std::string::npos) << answer.messages;
    Image image;
    ASSERT_TRUE(readImage(scratch.file("out/a.png"), image, error)) << error;
    EXPECT_EQ(image.pixels, smoothedByReference(noiseImage(20, 20, 3, 8), 10));
}

// The whole output must be the single version line.
TEST(GlissadeTool, TellsItsVersion) {
    const ToolAnswer answer = runTool("--version");
    EXPECT_EQ(answer.exitCode, 0);
    EXPECT_EQ(answer.messages, std::string("glissade ") + GLISSADE_VERSION + "\n");
}

TEST(ProgressLine, FitsTheTerminalAndKeepsTheFileCount) {
    const std::string longName = "/photos/2024/holiday/a-rather-long-name-of-a-photo-from-the-camera.jpg";
    // Every terminal width must give a line shorter than the terminal that starts with the 3/12
    // count. From 40 columns on, the line also shows the percentage, or "writing" when the percent
    // is -1.
    for (int columns : {20, 40, 41, 80, 200}) {
        for (int percent : {-1, 0, 7, 100}) {
            SCOPED_TRACE(std::to_string(columns) + " columns, " + std::to_string(percent) + "%");
            const std::string line = progressLine(3, 12, longName, percent, columns);
            EXPECT_LT(static_cast<int>(line.size()), columns);
            EXPECT_EQ(line.compare(0, 5, "3/12 "), 0) << line;
            if (columns >= 40) {
                EXPECT_NE(line.find(percent < 0 ? "writing" : std::to_string(percent) + "%"), std::string::npos)
                    << line;
            }
        }
    }
    // with room, the whole name and the widest bar
    const std::string wide = progressLine(1, 1, "a.png", 50, 200);
    // At 200 columns and 50%, the full name is shown with a 40-cell bar, 20 cells filled and 20
    // empty, followed by two spaces and 50%.
    EXPECT_EQ(wide, "1/1 a.png [" + std::string(20, '#') + std::string(20, '.') + "]  50%");
}

}  // namespace
