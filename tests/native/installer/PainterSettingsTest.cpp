// Finding Painter's plug-in folder in the bytes of its settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/PainterSettings.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A stored path: marker, length byte, characters, zero.
Bytes stored(const std::string& path, int lengthByte = -1) {
    Bytes out = {0x80, static_cast<unsigned char>(lengthByte < 0 ? path.size() : lengthByte)};
    out.insert(out.end(), path.begin(), path.end());
    out.push_back(0);
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes header = {'P', 'S', 'E', 'T', 1, 0, 0x80, 0x80, 0};

std::string found(const Bytes& file) {
    char path[painterPathLimit + 1] = {};
    return findPainterPath(file.data(), file.size(), path) ? std::string(path) : std::string("<none>");
}

TEST(FindPainterPath, TakesTheFirstWellFormedDrivePath) {
    EXPECT_EQ(found(header + stored("C:\\Painter\\Plugins") + stored("D:\\Other")), "C:\\Painter\\Plugins");
    // at the very start of the file
    EXPECT_EQ(found(stored("E:\\P")), "E:\\P");
}

TEST(FindPainterPath, PassesOverMalformedPaths) {
    // a wrong length byte, a marker without a drive letter, a path cut off by
    // the end of the file
    EXPECT_EQ(found(header + stored("C:\\Wrong", 3) + stored("D:\\Right")), "D:\\Right");
    EXPECT_EQ(found(header + stored("1:\\Digit") + stored("D:\\Right")), "D:\\Right");
    Bytes cut = header + stored("C:\\Painter");
    cut.pop_back();
    EXPECT_EQ(found(cut), "<none>");
    EXPECT_EQ(found(Bytes{0x80, 3, 'C', ':'}), "<none>");
    EXPECT_EQ(found(Bytes{}), "<none>");
}

TEST(FindPainterPath, TakesPathsOfUpToTwoHundredFiftyCharacters) {
    const std::string longest = "C:\\" + std::string(painterPathLimit - 3, 'p');
    EXPECT_EQ(found(header + stored(longest)), longest);
    // one more character: no zero within the limit, the scan goes on behind it
    const std::string tooLong = longest + "q";
    EXPECT_EQ(found(header + stored(tooLong, 251)), "<none>");
    EXPECT_EQ(found(header + stored(tooLong, 0) + stored("D:\\Next")), "D:\\Next");
}

}  // namespace
