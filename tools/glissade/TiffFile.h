// TIFF files through libtiff: 8-bit gray, RGB and RGBA, in strips or tiles,
// uncompressed, LZW, Deflate or PackBits; with their ICC profile and orientation.
#pragma once

#include <cstdio>
#include <string>

#include "Image.h"
#include "ImageFile.h"

bool readTiff(const InputFile& input, Image& image, std::string& error);
bool writeTiff(FILE* file, const Image& image, std::string& error);
