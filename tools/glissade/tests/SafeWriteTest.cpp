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
        const ToolAnswer answer = runToolUnderLimit({scratch.file("in.pam"), scratch.file(name), "--radius", "2"},
                                                    RLIMIT_FSIZE, fileSizeLimit);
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

// However little memory there is, the tool ends with a message, never a
// crash: a wide image's rolling rows take tens of megabytes, and the limits
// run from too little to start at all up to enough to finish.
TEST(SafeWrite, ShortOfMemoryTheToolSaysSoAndLeavesNoFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer ends the program where an allocation fails";
#endif
    ScratchFolder scratch;
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("wide.pam"), noiseImage(maxImageSide, 20, 3, 4), error)) << error;
    bool finished = false;
    for (rlim_t megabytes = 8; megabytes <= 120; megabytes += 4) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const ToolAnswer answer =
            runToolUnderLimit({scratch.file("wide.pam"), scratch.file("out.png"), "--radius", "127", "--threads", "2"},
                              RLIMIT_AS, megabytes << 20);
        // 127: the program's libraries could not even be loaded
        EXPECT_TRUE(answer.exitCode == 0 || answer.exitCode == 1 || answer.exitCode == 127) << answer.exitCode;
        if (answer.exitCode == 1) {
            EXPECT_NE(answer.messages.find("not enough memory"), std::string::npos) << answer.messages;
        }
        EXPECT_EQ(fs::exists(scratch.file("out.png")), answer.exitCode == 0);
        finished = finished || answer.exitCode == 0;
        fs::remove(scratch.file("out.png"));
    }
    EXPECT_TRUE(finished);
}

}  // namespace
