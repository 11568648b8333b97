// PNG files through libpng: 8-bit gray, RGB and RGBA (palettes and small gray
// depths expanded), with their ICC profile and EXIF block.
#pragma once

#include <cstdio>
#include <string>

#include "Image.h"
#include "ImageFile.h"

// How the pixels are compressed; the defaults were chosen by measuring
// smoothed photos (see the README).
struct PngCompression {
    int level = 1;
    int strategy = 0;
    int filters = 0x08;  // PNG_FILTER_SUB
};

bool readPng(const InputFile& input, Image& image, std::string& error);
bool writePng(FILE* file, const Image& image, std::string& error, const PngCompression& compression = {});
