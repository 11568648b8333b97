// An 8-bit image held the way files carry it: rows of width x channels bytes,
// no padding.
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
    std::vector<uint8_t> pixels;

    int rowBytes() const { return width * channels; }
};

// Sizes the image, or says why it cannot be held.
bool allocateImage(Image& image, int width, int height, int channels, std::string& error);
