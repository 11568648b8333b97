#include "TiffFile.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <vector>

#include "AtomicFile.h"

namespace {

// The last message libtiff gave about one file.
struct TiffMessage {
    char text[256] = "";
    std::string after(const char* prefix) const { return std::string(prefix) + (text[0] ? ": " : "") + text; }
};

// Nonzero: libtiff's own handler stays quiet.
int keepTiffError(TIFF*, void* message, const char* module, const char* format, va_list arguments) {
    char* text = static_cast<TiffMessage*>(message)->text;
    const size_t size = sizeof TiffMessage::text;
    const int written = std::snprintf(text, size, "%s: ", module ? module : "libtiff");
    std::vsnprintf(text + written, size - written, format, arguments);
    return 1;
}

int ignoreTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// libtiff closes the descriptor it is given: it gets a duplicate of the file's
// own. Its messages about the file go into message, which must outlive it.
TIFF* openTiff(FILE* file, const char* mode, TiffMessage& message) {
    const int descriptor = dup(fileno(file));
    if (descriptor < 0)
        return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepTiffError, &message);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffWarning, nullptr);
    TIFF* tiff = TIFFFdOpenExt(descriptor, "image", mode, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        close(descriptor);
    return tiff;
}

// How many pixel bytes one stored byte can become at most, by compression;
// 0 for compressions not read here.
uint64_t mostBytesPerStoredByte(uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        // a two-byte run gives 128 bytes
        return 64;
    case COMPRESSION_LZW:
        // a 12-bit code gives at most 4096 bytes
        return 4096 * 8 / 12 + 1;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return 1032;
    default:
        return 0;
    }
}

struct TiffLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bitsPerSample = 0;
    uint16_t samples = 0;
    uint16_t photometric = 0;
    uint16_t planar = 0;
    uint16_t compression = 0;
};

TiffLayout layoutOf(TIFF* tiff) {
    TiffLayout layout;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric))
        layout.photometric = 0xFFFF;
    return layout;
}

bool hasAssociatedAlpha(TIFF* tiff) {
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    return TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 && kinds[0] == EXTRASAMPLE_ASSOCALPHA;
}

// Says why the image cannot be read here, or "" when it can.
std::string unsupportedLayout(TIFF* tiff, const TiffLayout& layout) {
    if (layout.bitsPerSample == 16)
        return "16-bit TIFF images are not supported; save it with 8 bits per channel";
    if (layout.bitsPerSample != 8)
        return std::to_string(layout.bitsPerSample) + "-bit TIFF samples are not supported; 8 bits are needed";
    const bool gray = layout.photometric == PHOTOMETRIC_MINISBLACK && layout.samples == 1;
    const bool colour = layout.photometric == PHOTOMETRIC_RGB && (layout.samples == 3 || layout.samples == 4);
    if (!gray && !colour)
        return "only RGB, RGB with alpha and gray TIFF images are supported";
    if (layout.samples == 4 && hasAssociatedAlpha(tiff))
        return "TIFF images with premultiplied alpha are not supported";
    if (layout.planar != PLANARCONFIG_CONTIG)
        return "TIFF images with separate colour planes are not supported";
    if (mostBytesPerStoredByte(layout.compression) == 0 || !TIFFIsCODECConfigured(layout.compression))
        return "TIFF compression " + std::to_string(layout.compression) +
               " is not supported: uncompressed, LZW, Deflate or PackBits are";
    return "";
}

// The bytes the strips or tiles take in the file, as their table says, at most the file.
uint64_t storedBytes(TIFF* tiff, uint64_t fileBytes) {
    const bool tiled = TIFFIsTiled(tiff);
    const uint32_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint64_t* counts = nullptr;
    if (!TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) || !counts)
        return 0;
    uint64_t total = 0;
    for (uint32_t i = 0; i < pieces && total < fileBytes; ++i)
        total += counts[i];
    return std::min(total, fileBytes);
}

bool readStrips(TIFF* tiff, Image& image) {
    if (TIFFScanlineSize64(tiff) != static_cast<uint64_t>(image.rowBytes()))
        return false;
    for (int y = 0; y < image.height; ++y)
        if (TIFFReadScanline(tiff, image.pixels.data() + static_cast<size_t>(y) * image.rowBytes(), y, 0) < 0)
            return false;
    return true;
}

bool readTiles(TIFF* tiff, Image& image) {
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const size_t tileRowBytes = static_cast<size_t>(tileWidth) * image.channels;
    if (tileWidth == 0 || tileHeight == 0 || TIFFTileSize64(tiff) != static_cast<uint64_t>(tileRowBytes) * tileHeight)
        return false;
    std::vector<uint8_t> tile(tileRowBytes * tileHeight);
    for (uint32_t top = 0; top < static_cast<uint32_t>(image.height); top += tileHeight) {
        for (uint32_t left = 0; left < static_cast<uint32_t>(image.width); left += tileWidth) {
            if (TIFFReadTile(tiff, tile.data(), left, top, 0, 0) < 0)
                return false;
            const size_t rows = std::min<size_t>(tileHeight, image.height - top);
            const size_t bytes = std::min<size_t>(tileWidth, image.width - left) * image.channels;
            for (size_t y = 0; y < rows; ++y)
                std::copy_n(tile.data() + y * tileRowBytes, bytes,
                            image.pixels.data() + (top + y) * image.rowBytes() + left * image.channels);
        }
    }
    return true;
}

void readMetadata(TIFF* tiff, Image& image) {
    uint32_t profileBytes = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileBytes, &profile) && profile)
        image.iccProfile.assign(static_cast<const char*>(profile), profileBytes);
    uint16_t orientation = 0;
    if (TIFFGetField(tiff, TIFFTAG_ORIENTATION, &orientation) && orientation >= 1 && orientation <= 8)
        image.orientation = orientation;
}

bool decode(TIFF* tiff, uint64_t fileBytes, const TiffMessage& message, Image& image, std::string& error) {
    const TiffLayout layout = layoutOf(tiff);
    error = unsupportedLayout(tiff, layout);
    if (!error.empty())
        return false;
    const int width = static_cast<int>(std::min<uint32_t>(layout.width, INT32_MAX));
    const int height = static_cast<int>(std::min<uint32_t>(layout.height, INT32_MAX));
    const uint64_t pixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * layout.samples;
    if (!acceptDeclaredSize(width, height, pixelBytes, storedBytes(tiff, fileBytes),
                            mostBytesPerStoredByte(layout.compression), error) ||
        !allocateImage(image, width, height, layout.samples, error))
        return false;
    readMetadata(tiff, image);
    if (!(TIFFIsTiled(tiff) ? readTiles(tiff, image) : readStrips(tiff, image))) {
        error = message.after("the TIFF image data cannot be read");
        return false;
    }
    return true;
}

void writeFields(TIFF* tiff, const Image& image) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(image.channels));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, image.channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // the fast Deflate level, with the difference to the left neighbour, as for PNG
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (image.channels == 4) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    if (image.orientation >= 1)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, static_cast<uint16_t>(image.orientation));
    if (!image.iccProfile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(image.iccProfile.size()),
                     image.iccProfile.data());
}

bool encode(TIFF* tiff, const Image& image) {
    writeFields(tiff, image);
    // the predictor works in the row it is given: each row goes through a copy
    std::vector<uint8_t> row(image.rowBytes());
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* pixels = image.pixels.data() + static_cast<size_t>(y) * image.rowBytes();
        std::copy_n(pixels, row.size(), row.data());
        if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0)
            return false;
    }
    return TIFFFlush(tiff) == 1;
}

}  // namespace

bool readTiff(const InputFile& input, Image& image, std::string& error) {
    TiffMessage message;
    TIFF* tiff = openTiff(input.file, "rm", message);
    if (!tiff) {
        error = message.after("not a readable TIFF file");
        return false;
    }
    const bool done = decode(tiff, input.bytes, message, image, error);
    TIFFClose(tiff);
    return done;
}

bool writeTiff(FILE* file, const Image& image, std::string& error) {
    TiffMessage message;
    TIFF* tiff = openTiff(file, "w", message);
    errno = 0;
    const bool done = tiff && encode(tiff, image);
    const int writeErrno = errno;
    if (tiff)
        TIFFClose(tiff);
    if (!done) {
        errno = writeErrno;
        error = writeErrno ? systemError("cannot write")
                           : std::string("cannot write: ") + (message.text[0] ? message.text : "libtiff failed");
    }
    return done;
}
