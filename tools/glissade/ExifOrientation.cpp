#include "ExifOrientation.h"

#include <cstdint>

namespace {

constexpr uint16_t orientationTag = 0x0112;
constexpr uint16_t shortType = 3;
constexpr size_t entryBytes = 12;

class ExifReader {
public:
    explicit ExifReader(const std::string& bytes) : bytes(bytes), bigEndian(bytes.compare(0, 2, "MM") == 0) {}

    bool valid() const { return bytes.size() >= 8 && (bigEndian || bytes.compare(0, 2, "II") == 0); }

    bool number(size_t at, size_t size, uint32_t& value) const {
        if (at > bytes.size() || size > bytes.size() - at)
            return false;
        value = 0;
        for (size_t i = 0; i < size; ++i) {
            const uint32_t byte = static_cast<uint8_t>(bytes[at + (bigEndian ? i : size - 1 - i)]);
            value = value << 8 | byte;
        }
        return true;
    }

private:
    const std::string& bytes;
    bool bigEndian;
};

void appendBigEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

int exifOrientation(const std::string& exif) {
    const ExifReader reader(exif);
    uint32_t directory = 0, entries = 0;
    if (!reader.valid() || !reader.number(4, 4, directory) || !reader.number(directory, 2, entries))
        return 0;
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + i * entryBytes;
        uint32_t tag = 0, type = 0, value = 0;
        if (!reader.number(entry, 2, tag) || !reader.number(entry + 2, 2, type))
            return 0;
        if (tag != orientationTag)
            continue;
        if (type != shortType || !reader.number(entry + 8, 2, value) || value < 1 || value > 8)
            return 0;
        return static_cast<int>(value);
    }
    return 0;
}

std::string exifWithOrientation(int orientation) {
    // big-endian header, the first directory right after it, one entry
    std::string exif = "MM";
    appendBigEndian(exif, 42, 2);
    appendBigEndian(exif, 8, 4);
    appendBigEndian(exif, 1, 2);
    appendBigEndian(exif, orientationTag, 2);
    appendBigEndian(exif, shortType, 2);
    appendBigEndian(exif, 1, 4);
    appendBigEndian(exif, static_cast<uint32_t>(orientation), 2);
    appendBigEndian(exif, 0, 2);
    appendBigEndian(exif, 0, 4);
    return exif;
}
