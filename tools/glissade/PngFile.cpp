#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// libpng reports errors by longjmp: the functions that call it keep nothing
// with a destructor in their frame.
struct PngErrorText {
    char text[256] = "";
};

void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    int channels;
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

bool readPngRows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool writePngRows(png_structp png, png_infop info, FILE* file, const Image& image, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    const int colorType = image.channels == 1   ? PNG_COLOR_TYPE_GRAY
                          : image.channels == 3 ? PNG_COLOR_TYPE_RGB
                                                : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, image.width, image.height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

std::vector<png_bytep> rowPointers(const Image& image) {
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes());
    return rows;
}

// Checks what the header says and sizes the image for it.
bool acceptHeader(const PngHeader& header, Image& image, std::string& error) {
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
    return allocateImage(image, static_cast<int>(header.width), static_cast<int>(header.height), header.channels,
                         error);
}

}  // namespace

bool readPng(const std::string& path, Image& image, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    PngErrorText pngError;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool done = false;
    PngHeader header{};
    if (info && readPngHeader(png, info, file, header) && acceptHeader(header, image, error)) {
        std::vector<png_bytep> rows = rowPointers(image);
        done = readPngRows(png, rows.data());
    }
    if (!done && error.empty())
        error = std::string("not a readable PNG file: ") + (pngError.text[0] ? pngError.text : "libpng failed");
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return done;
}

bool writePng(const std::string& path, const Image& image, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    PngErrorText pngError;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows = rowPointers(image);
    bool done = info && writePngRows(png, info, file, image, rows.data());
    png_destroy_write_struct(&png, &info);
    done = std::fclose(file) == 0 && done;
    if (!done) {
        error = "cannot write " + path + (pngError.text[0] ? std::string(": ") + pngError.text : std::string());
        std::remove(path.c_str());
    }
    return done;
}
