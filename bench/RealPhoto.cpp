/*
 * Builds an image of any size from the sample photo: every destination pixel is copied from the
 * sample pixel at the mirrored row and column.
 */
#include "RealPhoto.h"

#include <cstring>

#include "ImageFile.h"

namespace {

// Column or row `at` of a mirrored tiling of `size`: 0 .. size-1, size-1 .. 0, ...
int mirrored(int at, int size) {
    const int period = 2 * size;
    // For a sample 4 wide the period is 8, so at = 5 gives within 5 and returns 8 - 1 - 5 = 2,
    // while at = 9 wraps to within 1.
    const int within = at % period;
    return within < size ? within : period - 1 - within;
}

}  // namespace

bool realPhoto(int width, int height, Image& image, std::string& error) {
    Image sample;
    if (!readImage(GLISSADE_REAL_PHOTO, sample, error))
        return false;
    if (sample.channels != 3 || sample.sampleBytes != 1) {
        error = std::string(GLISSADE_REAL_PHOTO) + ": not an 8-bit RGB image";
        return false;
    }
    if (!allocateImage(image, width, height, 3, error))
        return false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from =
            sample.pixels.data() + static_cast<size_t>(mirrored(y, sample.height)) * sample.rowBytes();
        uint8_t* to = image.pixels.data() + static_cast<size_t>(y) * image.rowBytes();
        for (int x = 0; x < width; ++x)
            std::memcpy(to + 3 * x, from + 3 * mirrored(x, sample.width), 3);
    }
    return true;
}
