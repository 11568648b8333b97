// Writes that fail part way and headers that promise more than their file
// holds: the program run under a file-size or memory limit.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ImageFile.h"
#include "OversizedFiles.h"
#include "ScratchFolder.h"
#include "ToolProcess.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t filesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Every output type, each far larger than the limit.
const char* const outputNames[] = {"out.png", "out.jpg", "out.tif", "out.pam", "out.ppm"};
constexpr rlim_t fileSizeLimit = 64 * 1024;

TEST(SafeWrite, AWriteCutShortLeavesNoFile) {
    ScratchFolder scratch;
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("in.pam"), noiseImage(400, 300, 3, 1), error)) << error;
    for (const char* name : outputNames) {
        SCOPED_TRACE(name);
        const ToolAnswer answer =
            runToolUnderLimit({scratch.file("in.pam"), scratch.file(name), "--radius", "2"}, RLIMIT_FSIZE, fileSizeLimit);
        EXPECT_EQ(answer.exitCode, 1) << answer.messages;
        EXPECT_NE(answer.messages.find(std::strerror(EFBIG)), std::string::npos) << answer.messages;
        EXPECT_FALSE(fs::exists(scratch.file(name)));
        // nothing half-written left beside it either
        EXPECT_EQ(filesIn(scratch.path()), 1u);
    }
}

TEST(SafeWrite, AWriteCutShortKeepsTheOldFile) {
    ScratchFolder scratch;
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("in.pam"), noiseImage(400, 300, 3, 2), error)) << error;
    for (const char* name : outputNames) {
        SCOPED_TRACE(name);
        const std::string old = scratch.writeBytes(name, "the result of an earlier run");
        const ToolAnswer answer =
            runToolUnderLimit({scratch.file("in.pam"), old, "--radius", "2"}, RLIMIT_FSIZE, fileSizeLimit);
        EXPECT_EQ(answer.exitCode, 1) << answer.messages;
        EXPECT_EQ(contentOf(old), "the result of an earlier run");
        EXPECT_EQ(filesIn(scratch.path()), 2u);
        fs::remove(old);
    }
    // within the limit the same write replaces the old file
    const std::string old = scratch.writeBytes("small.png", "the result of an earlier run");
    ASSERT_TRUE(writeImage(scratch.file("small.pam"), noiseImage(20, 20, 3, 3), error)) << error;
    const ToolAnswer answer =
        runToolUnderLimit({scratch.file("small.pam"), old, "--radius", "2"}, RLIMIT_FSIZE, fileSizeLimit);
    EXPECT_EQ(answer.exitCode, 0) << answer.messages;
    Image image;
    EXPECT_TRUE(readImage(old, image, error)) << error;
}

// The declared images would take 3 GB; the program may have a quarter of that.
TEST(SafeWrite, AHeaderPromisingMorePixelsThanItsFileHoldsIsRefusedBeforeAllocating) {
    ScratchFolder scratch;
    constexpr rlim_t memoryLimit = 768u << 20;
    for (const OversizedFile& file : writeOversizedFiles(scratch)) {
        SCOPED_TRACE(file.path);
        const ToolAnswer answer =
            runToolUnderLimit({file.path, scratch.file("out.png"), "--radius", "40"}, RLIMIT_AS, memoryLimit);
        EXPECT_EQ(answer.exitCode, 1) << answer.messages;
        EXPECT_NE(answer.messages.find(file.reason), std::string::npos) << answer.messages;
        EXPECT_NE(answer.messages.find("32767 x 32767"), std::string::npos) << answer.messages;
        EXPECT_FALSE(fs::exists(scratch.file("out.png")));
    }
}

}  // namespace
