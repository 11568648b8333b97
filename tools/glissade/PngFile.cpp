#include "PngFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "AtomicFile.h"
#include "ExifOrientation.h"
#include "PngBands.h"

namespace {

// Deflate turns one byte into at most about 1032.
constexpr uint64_t mostInflatedBytesPerByte = 1032;

// libpng reports errors by longjmp: the functions that call it keep nothing
// with a destructor in their frame.
struct PngErrorText {
    char text[256] = "";
    // errno of a failed write, 0 when the failure was not the file system's
    int writeErrno = 0;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// fwrite with the reason kept, so a full disk is reported as one.
void writeData(png_structp png, png_bytep data, size_t length) {
    FILE* file = static_cast<FILE*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, file) != length) {
        static_cast<PngErrorText*>(png_get_error_ptr(png))->writeErrno = errno ? errno : EIO;
        png_error(png, "write failed");
    }
}

void flushData(png_structp png) {
    std::fflush(static_cast<FILE*>(png_get_io_ptr(png)));
}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    int channels;
    // bytes of one row as stored, before expansion
    size_t storedRowBytes;
};

// Reads the header and, for an 8-bit image, sets up the expansion to whole bytes.
bool readPngHeader(png_structp png, png_infop info, FILE* file, PngHeader& header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.bitDepth = png_get_bit_depth(png, info);
    header.colorType = png_get_color_type(png, info);
    header.storedRowBytes = png_get_rowbytes(png, info);
    if (header.bitDepth == 16)
        return true;
    if (header.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
    }
    if (header.colorType == PNG_COLOR_TYPE_GRAY && header.bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.channels = png_get_channels(png, info);
    return true;
}

void readMetadata(png_structp png, png_infop info, Image& image) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileBytes = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileBytes))
        image.iccProfile.assign(reinterpret_cast<const char*>(profile), profileBytes);
    png_bytep exif = nullptr;
    png_uint_32 exifBytes = 0;
    if (png_get_eXIf_1(png, info, &exifBytes, &exif)) {
        image.exif.assign(reinterpret_cast<const char*>(exif), exifBytes);
        image.orientation = exifOrientation(image.exif);
    }
}

bool readPngRows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

void writeMetadata(png_structp png, png_infop info, const Image& image, const std::string& exif) {
    if (!image.iccProfile.empty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(image.iccProfile.data()),
                     static_cast<png_uint_32>(image.iccProfile.size()));
    if (!exif.empty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char*>(exif.data())));
}

// Bands of fewer bytes than this are not worth a thread.
constexpr size_t leastBandBytes = 256 * 1024;
// IDAT chunks of this size at most, as common writers make them.
constexpr size_t idatBytes = 256 * 1024;

int bandsFor(const Image& image, int threads) {
    const int cores = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const size_t bytes = image.pixels.size();
    return static_cast<int>(std::min<size_t>(cores, bytes / leastBandBytes + 1));
}

bool writePngChunks(png_structp png, png_infop info, FILE* file, const Image& image, const std::string& exif,
                    const std::string& pixelData) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, file, writeData, flushData);
    const int colorType = image.channels == 1   ? PNG_COLOR_TYPE_GRAY
                          : image.channels == 3 ? PNG_COLOR_TYPE_RGB
                                                : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, image.width, image.height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    writeMetadata(png, info, image, exif);
    png_write_info(png, info);
    // the pixel data is compressed already: it goes out as plain chunks
    const auto* data = reinterpret_cast<png_const_bytep>(pixelData.data());
    for (size_t at = 0; at < pixelData.size(); at += idatBytes)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), data + at,
                        std::min(idatBytes, pixelData.size() - at));
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

std::vector<png_bytep> rowPointers(const Image& image) {
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes());
    return rows;
}

// Checks what the header says and sizes the image for it.
bool acceptHeader(const PngHeader& header, uint64_t fileBytes, Image& image, std::string& error) {
    if (header.bitDepth == 16) {
        error = "16-bit PNG images are not supported; save it with 8 bits per channel";
        return false;
    }
    if (header.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        error = "gray PNG images with alpha are not supported";
        return false;
    }
    const png_uint_32 largestSide = maxImageSide;
    if (header.width > largestSide || header.height > largestSide) {
        error = "the image is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                " pixels; at most " + std::to_string(maxImageSide) + " pixels a side are supported";
        return false;
    }
    // each row is stored with one filter byte in front
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    const uint64_t storedBytes = (static_cast<uint64_t>(header.storedRowBytes) + 1) * height;
    if (!acceptDeclaredSize(width, height, storedBytes, fileBytes, mostInflatedBytesPerByte, error))
        return false;
    return allocateImage(image, width, height, header.channels, error);
}

static_assert(PngCompression().strategy == Z_RLE, "the header names zlib's constant by value");

}  // namespace

bool readPng(const InputFile& input, Image& image, std::string& error) {
    PngErrorText pngError;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool done = false;
    PngHeader header{};
    if (info && readPngHeader(png, info, input.file, header) && acceptHeader(header, input.bytes, image, error)) {
        readMetadata(png, info, image);
        std::vector<png_bytep> rows = rowPointers(image);
        done = readPngRows(png, rows.data());
    }
    if (!done && error.empty())
        error = std::string("not a readable PNG file: ") + (pngError.text[0] ? pngError.text : "libpng failed");
    png_destroy_read_struct(&png, &info, nullptr);
    return done;
}

bool writePng(FILE* file, const Image& image, std::string& error, const PngCompression& compression) {
    const std::string pixelData =
        compressRowsInBands(image, bandsFor(image, compression.threads), compression.level, compression.strategy);
    if (pixelData.empty()) {
        error = "not enough memory to compress the image";
        return false;
    }
    PngErrorText pngError;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const std::string exif =
        image.exif.empty() && image.orientation > 1 ? exifWithOrientation(image.orientation) : image.exif;
    const bool done = info && writePngChunks(png, info, file, image, exif, pixelData);
    png_destroy_write_struct(&png, &info);
    if (!done) {
        errno = pngError.writeErrno;
        error = pngError.writeErrno ? systemError("cannot write")
                                    : std::string("cannot write: ") + (pngError.text[0] ? pngError.text : "libpng failed");
    }
    return done;
}
