// An image held the way files carry it: rows of width x channels samples, no
// padding, a sample one byte or two (16 bits in the machine's byte order); and
// what the file said about it that a user would miss if lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The host record holds image sizes as 16-bit values.
constexpr int maxImageSide = 32767;

struct Image {
    int width = 0;
    int height = 0;
    // 1 gray, 3 RGB, 4 RGB with alpha.
    int channels = 0;
    // 1 for 8-bit samples, 2 for 16-bit ones.
    int sampleBytes = 1;
    std::vector<uint8_t> pixels;
    // The colour profile, as an ICC profile's bytes; empty when none.
    std::string iccProfile;
    // The EXIF block from its TIFF header ("II" or "MM") on; empty when none.
    std::string exif;
    // EXIF orientation 1 to 8 where the file said so; 0 when it did not.
    int orientation = 0;

    int rowBytes() const { return width * channels * sampleBytes; }
};

// Sizes the image, or says why it cannot be held.
bool allocateImage(Image& image, int width, int height, int channels, std::string& error, int sampleBytes = 1);

// Says why a header's width x height cannot be taken: a side out of range, or
// a file of `fileBytes` that cannot hold the pixels, coded in `codedBytes`,
// when even the densest coding, `mostCodedBytesPerFileByte`, falls short.
// Checked before anything of the declared size is allocated.
bool acceptDeclaredSize(int width, int height, uint64_t codedBytes, uint64_t fileBytes,
                        uint64_t mostCodedBytesPerFileByte, std::string& error);
