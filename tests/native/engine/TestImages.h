// Small host images for the engine tests: rows may be longer than their pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestImage {
    int width = 0;
    int height = 0;
    int planes = 0;
    int rowBytes = 0;
    std::vector<uint8_t> bytes;

    uint8_t* pixel(int y, int x) { return bytes.data() + static_cast<size_t>(y) * rowBytes + x * planes; }
    const uint8_t* pixel(int y, int x) const { return bytes.data() + static_cast<size_t>(y) * rowBytes + x * planes; }
};

// Fill of an output buffer before a run, so that unwritten bytes show.
constexpr uint8_t untouchedOutput = 0xCD;
// Fill of the working buffers before a run.
constexpr int16_t untouchedWork = -1;

// Stripes are of low contrast and free of noise: a sample taken from the wrong
// place near an edge shows at once.
enum class Pattern { uniform, noise, edges, gradient, verticalStripes, horizontalStripes };

std::string patternName(Pattern pattern);

// An image of `pattern`; padding bytes after each row hold 0xEE. With four
// planes the fourth byte is noise of its own.
TestImage makeImage(Pattern pattern, int width, int height, int planes, int padding, unsigned seed);

// A one-plane selection mask of noise with some fully clear and fully set pixels.
TestImage makeMask(int width, int height, int padding, unsigned seed);
