/*
 * Checks an image's declared size and allocates its zeroed pixel buffer. A size out of range or a
 * failed allocation becomes a message instead of an exception.
 */
#include "Image.h"

#include <new>

bool allocateImage(Image& image, int width, int height, int channels, std::string& error) {
    if (width < 1 || height < 1) {
        error = "the image has no pixels";
        return false;
    }
    if (width > maxImageSide || height > maxImageSide) {
        error = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; at most " + std::to_string(maxImageSide) + " pixels a side are supported";
        return false;
    }
    image.width = width;
    image.height = height;
    image.channels = channels;
    try {
        // Each side may be up to 32767, and 32767 x 32767 x 4 is over 4 billion, beyond int. The
        // product is therefore taken in size_t.
        image.pixels.assign(static_cast<size_t>(width) * height * channels, 0);
    } catch (const std::bad_alloc&) {
        error = "not enough memory for the image";
        return false;
    }
    return true;
}
