// PNG files through libpng: 8-bit gray, RGB and RGBA (palettes and small gray
// depths expanded), with their ICC profile and EXIF block.
#pragma once

#include <cstdio>
#include <string>

#include "Image.h"
#include "ImageFile.h"

// How the pixels are compressed. The defaults were chosen by measuring smoothed
// photos (see the README): after the "up" filter, which every row gets, a
// smoothed photo is mostly small differences, which run-length deflate codes
// as small as the default settings do in a twentieth of the time, and flat
// areas still shrink to runs.
struct PngCompression {
    int level = 1;
    int strategy = 3;  // Z_RLE
    // bands of rows compressed at once; 0: one a core
    int threads = 0;
};

bool readPng(const InputFile& input, Image& image, std::string& error);
bool writePng(FILE* file, const Image& image, std::string& error, const PngCompression& compression = {});
