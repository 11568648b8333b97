/*
 * Checks declared image sizes against the supported range and against the file's length, and sizes
 * an Image's pixel buffer, turning each failure into a message for the caller. Both public
 * functions go through supportedSize first.
 */
#include "Image.h"

#include <new>

namespace {

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

bool supportedSize(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "the image has no pixels";
        return false;
    }
    if (width > maxImageSide || height > maxImageSide) {
        error = "the image is " + sizeText(width, height) + "; at most " + std::to_string(maxImageSide) +
                " pixels a side are supported";
        return false;
    }
    return true;
}

}  // namespace

bool allocateImage(Image& image, int width, int height, int channels, std::string& error, int sampleBytes) {
    if (!supportedSize(width, height, error))
        return false;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.sampleBytes = sampleBytes;
    try {
        // The byte count is width x height x channels x sampleBytes, so a 100 x 50 RGB image at 16
        // bits takes 30000 zeroed bytes. A failed allocation becomes an error message instead of
        // an exception.
        image.pixels.assign(static_cast<size_t>(width) * height * channels * sampleBytes, 0);
    } catch (const std::bad_alloc&) {
        error = "not enough memory for the image";
        return false;
    }
    return true;
}

bool acceptDeclaredSize(int width, int height, uint64_t codedBytes, uint64_t fileBytes,
                        uint64_t mostCodedBytesPerFileByte, std::string& error) {
    if (!supportedSize(width, height, error))
        return false;
    // Dividing codedBytes avoids multiplying fileBytes, which could overflow. With codedBytes
    // 1000000 and at most 100 coded bytes per file byte, a 10000-byte file passes and a 9999-byte
    // file fails.
    if (codedBytes / mostCodedBytesPerFileByte <= fileBytes)
        return true;
    error = "the file is truncated: its header declares " + sizeText(width, height) + " but its " +
            std::to_string(fileBytes) + " bytes cannot hold them";
    return false;
}
