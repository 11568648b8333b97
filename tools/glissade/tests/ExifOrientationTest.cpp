// The orientation read from EXIF blocks in both byte orders, and from broken ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExifOrientation.h"

namespace {

// One directory entry as the test lays it down: a type 3 value is written in two bytes and then
// padded to four, and any other type fills all four bytes.
struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

// Writes the low `size` bytes of value, most significant first when bigEndian and least
// significant first otherwise; 42 with size 2 gives 00 2A big-endian and 2A 00 little-endian.
void append(std::string& bytes, uint32_t value, int size, bool bigEndian) {
    for (int i = 0; i < size; ++i) {
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes += static_cast<char>(value >> shift & 0xFF);
    }
}

// A TIFF header and a first directory at `directory` holding `entries`.
std::string exifBlock(bool bigEndian, const std::vector<Entry>& entries, uint32_t directory = 8) {
    // "MM" or "II", then 42, then the directory offset make the eight-byte header that every block
    // built here starts with.
    std::string bytes = bigEndian ? "MM" : "II";
    append(bytes, 42, 2, bigEndian);
    append(bytes, directory, 4, bigEndian);
    // Zero bytes fill the gap up to the directory; the default offset of 8 adds none, and an
    // offset of 20 adds twelve.
    bytes.resize(directory, '\0');
    append(bytes, static_cast<uint32_t>(entries.size()), 2, bigEndian);
    for (const Entry& entry : entries) {
        append(bytes, entry.tag, 2, bigEndian);
        append(bytes, entry.type, 2, bigEndian);
        append(bytes, entry.count, 4, bigEndian);
        // a short value sits at the start of the four value bytes
        append(bytes, entry.value, entry.type == 3 ? 2 : 4, bigEndian);
        if (entry.type == 3)
            append(bytes, 0, 2, bigEndian);
    }
    // Four zero bytes end the first directory with no next one.
    append(bytes, 0, 4, bigEndian);
    return bytes;
}

// Tag and type codes of the TIFF and EXIF directories: 0x0112 is Orientation, 0x010F is Make, and
// types 2, 3 and 4 are ASCII, SHORT and LONG.
constexpr uint16_t orientation = 0x0112, make = 0x010F, shortType = 3, longType = 4, asciiType = 2;

TEST(ExifOrientation, ReadsTheFirstDirectoryInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        EXPECT_EQ(exifOrientation(exifBlock(bigEndian, {{orientation, shortType, 1, 6}})), 6);
        // behind another entry, with the directory further on
        EXPECT_EQ(exifOrientation(
                      exifBlock(bigEndian, {{make, asciiType, 4, 0x41424300}, {orientation, shortType, 1, 8}}, 20)),
                  8);
        // Bytes after the directory's end must not change the value read.
        EXPECT_EQ(exifOrientation(exifBlock(bigEndian, {{orientation, shortType, 1, 3}}) + "maker notes"), 3);
    }
    // Orientation values 1 to 8 are the valid range; blocks made by the tool's own
    // exifWithOrientation must read back each one.
    for (int value = 1; value <= 8; ++value)
        EXPECT_EQ(exifOrientation(exifWithOrientation(value)), value);
}

TEST(ExifOrientation, BrokenOrMissingOrientationReadsAsNone) {
    // 26 bytes: an 8-byte header, a 2-byte count, one 12-byte entry and the 4-byte next offset, so
    // cutting 8 bytes leaves the entry incomplete.
    const std::string good = exifBlock(false, {{orientation, shortType, 1, 6}});
    const struct {
        const char* what;
        std::string block;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 8)},
        {"directory cut short", good.substr(0, good.size() - 8)},
        {"no such byte order", "XX" + good.substr(2)},
        {"not 42", good.substr(0, 2) + std::string("\x2b\x00", 2) + good.substr(4)},
        {"directory past the end",
         exifBlock(false, {{orientation, shortType, 1, 6}}, 8).substr(0, 8) + std::string("\0\0\0\0", 4)},
        {"no orientation entry", exifBlock(true, {{make, asciiType, 4, 0x41424300}})},
        {"orientation of another type", exifBlock(true, {{orientation, longType, 1, 6}})},
        {"orientation 0", exifBlock(true, {{orientation, shortType, 1, 0}})},
        {"orientation 9", exifBlock(true, {{orientation, shortType, 1, 9}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 0 is the answer for "no orientation", whatever the reason the block fails.
        EXPECT_EQ(exifOrientation(c.block), 0);
    }
    // an offset that points past the block
    std::string pastTheEnd = good;
    // Byte 4 is the low byte of the little-endian directory offset, so the offset becomes 0xF0,
    // which is 240, well past the 26-byte block.
    pastTheEnd[4] = '\xF0';
    EXPECT_EQ(exifOrientation(pastTheEnd), 0);
}

}  // namespace
