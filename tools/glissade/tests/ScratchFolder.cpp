/*
 * Makes a temporary folder for each test and removes it afterwards, writes raw bytes into it, and
 * builds test inputs: a seeded noise image and a minimal ICC profile. The constructor must succeed
 * before file, path or writeBytes are used, and the destructor deletes everything written in the
 * folder.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

#include <fstream>
#include <random>
#include <stdexcept>

ScratchFolder::ScratchFolder() {
    // the system names a new folder each time
    std::string pattern = (std::filesystem::temp_directory_path() / "glissade-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then names the new folder; on failure the
    // constructor throws.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder in " + pattern);
    folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string ScratchFolder::writeBytes(const std::string& name, const std::string& bytes) const {
    const std::string path = file(name);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when its path is returned; a failed open goes unreported.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

Image noiseImage(int width, int height, int channels, unsigned seed) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.resize(static_cast<size_t>(width) * height * channels);
    // A given seed gives the same pixels on every call.
    std::mt19937 random(seed);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // The column comes from the flat index: with channels 3 and width 4, i = 7 is column 2, in
        // the right half, so its sample is 180 plus 0 to 49.
        const size_t x = (i / channels) % width;
        image.pixels[i] = static_cast<uint8_t>((x < static_cast<size_t>(width) / 2 ? 60 : 180) + random() % 50);
    }
    return image;
}

namespace {

std::string bigEndian32(uint32_t value) {
    // Most significant byte first.
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 8 & 0xFF),
            static_cast<char>(value & 0xFF)};
}

}  // namespace

// A display profile with a white point and a copyright text, as libpng checks
// it; as large as a real one needs to be for libpng to read it back.
std::string smallIccProfile() {
    const std::string d50("\0\0\xF6\xD6\0\1\0\0\0\0\xD3\x2D", 12);
    const std::string whitePoint = std::string("XYZ \0\0\0\0", 8) + d50;
    std::string copyright = std::string("text\0\0\0\0", 8);
    for (int line = 0; line < 12; ++line)
        copyright += "Test profile " + std::to_string(line * 7919 % 1000) + " of Oakhurst. ";
    copyright += '\0';
    const uint32_t tableEnd = 128 + 4 + 2 * 12;
    const uint32_t size = tableEnd + static_cast<uint32_t>(whitePoint.size() + copyright.size());
    std::string profile(128, '\0');
    // The first four bytes hold the whole profile's size.
    profile.replace(0, 4, bigEndian32(size));
    profile.replace(8, 4, "\x02\x10\0\0", 4);
    profile.replace(12, 12, "mntrRGB XYZ ");
    profile.replace(36, 4, "acsp");
    profile.replace(68, 12, d50);
    profile += bigEndian32(2) + "wtpt" + bigEndian32(tableEnd) + bigEndian32(static_cast<uint32_t>(whitePoint.size()));
    profile += "cprt" + bigEndian32(tableEnd + static_cast<uint32_t>(whitePoint.size())) +
               bigEndian32(static_cast<uint32_t>(copyright.size()));
    return profile + whitePoint + copyright;
}
