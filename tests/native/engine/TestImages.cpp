/*
 * Builds repeatable host-layout test images and selection masks, where each row is rowBytes long
 * and may end in padding. emptyImage sizes the buffer and fills every byte with 0xEE; makeImage or
 * makeMask then writes only pixel bytes, so padding keeps that fill. Each call seeds its own
 * generator, so the same arguments give the same bytes.
 */
#include "TestImages.h"

#include <algorithm>
#include <random>

namespace {

// What a pattern gives at (y, x) for channel c before clamping.
int patternValue(Pattern pattern, int y, int x, int c, std::mt19937& random) {
    switch (pattern) {
    case Pattern::uniform:
        return 90 + 40 * c;
    case Pattern::noise:
        return static_cast<int>(random() % 256);
    case Pattern::edges: {
        // vertical stripes crossed by a diagonal step, a little noise on both sides
        const int level = ((x / 6) % 2 == 0 ? 40 : 200) + (y > x ? 30 : 0);
        // Columns alternate 40 and 200 every six, plus 30 below the diagonal: at y 9, x 7 the base
        // is 200 + 30 = 230, then noise of -10 to 10 and 5 per channel.
        return level + static_cast<int>(random() % 21) - 10 + 5 * c;
    }
    case Pattern::gradient:
        // This can leave 0 to 255: at (0, 0) channel 2 gives -40 to -36, which makeImage clamps to
        // 0.
        return x * 6 + y * 4 - 20 * c + static_cast<int>(random() % 5);
    case Pattern::verticalStripes:
        // x 0 and 1 give 112 and x 2 and 3 give 100, so stripes are two pixels wide.
        return (x / 2) % 2 ? 100 : 112;
    case Pattern::horizontalStripes:
        return (y / 2) % 2 ? 100 : 112;
    }
    return 0;
}

TestImage emptyImage(int width, int height, int planes, int padding) {
    TestImage image;
    image.width = width;
    image.height = height;
    image.planes = planes;
    image.rowBytes = width * planes + padding;
    image.bytes.assign(static_cast<size_t>(image.rowBytes) * height, 0xEE);
    return image;
}

}  // namespace

std::string patternName(Pattern pattern) {
    switch (pattern) {
    case Pattern::uniform:
        return "uniform";
    case Pattern::noise:
        return "noise";
    case Pattern::edges:
        return "edges";
    case Pattern::gradient:
        return "gradient";
    case Pattern::verticalStripes:
        return "vertical stripes";
    case Pattern::horizontalStripes:
        return "horizontal stripes";
    }
    return "?";
}

TestImage makeImage(Pattern pattern, int width, int height, int planes, int padding, unsigned seed) {
    TestImage image = emptyImage(width, height, planes, padding);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = image.pixel(y, x);
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<uint8_t>(std::clamp(patternValue(pattern, y, x, c, random), 0, 255));
            for (int c = 3; c < planes; ++c)
                pixel[c] = static_cast<uint8_t>(random() % 256);
        }
    }
    return image;
}

TestImage makeMask(int width, int height, int padding, unsigned seed) {
    TestImage mask = emptyImage(width, height, 1, padding);
    std::mt19937 random(seed);
    const uint8_t choices[] = {0, 255, 128, 1, 254};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Picks 0 to 4 take a fixed value from choices; picks 5 to 7 take a second draw, any
            // byte.
            const unsigned pick = random() % 8;
            *mask.pixel(y, x) = pick < 5 ? choices[pick] : static_cast<uint8_t>(random() % 256);
        }
    }
    return mask;
}
