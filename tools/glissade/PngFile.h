// PNG files through libpng: 8-bit gray, RGB and RGBA (palettes and small gray
// depths expanded), with their ICC profile and EXIF block. Rows are read and
// written one by one; an interlaced file, whose passes each cover the whole
// image, is read whole when it is opened.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "LibraryCodecs_posix.h"
#include "ImageRows.h"

// How the pixels are compressed. The defaults were chosen by measuring smoothed
// photos (see the README): after the "up" filter, which every row gets, a
// smoothed photo is mostly small differences, which run-length deflate codes
// as small as the default settings do in a twentieth of the time, and flat
// areas still shrink to runs.
struct PngCompression {
    int level = 1;
    int strategy = 3;  // Z_RLE
};

std::unique_ptr<RowReader> openPng(const InputFile& input, std::string& error);
std::unique_ptr<RowWriter> startPng(FILE* file, const Image& description, std::string& error,
                                    const PngCompression& compression = {});
