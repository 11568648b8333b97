// JPEG files through libjpeg-turbo: 8-bit gray and RGB (YCbCr in the file),
// with their ICC profile (APP2) and EXIF block (APP1).
#pragma once

#include <cstdio>
#include <string>

#include "Image.h"
#include "ImageFile.h"

bool readJpeg(const InputFile& input, Image& image, std::string& error);
// `quality` 1 to 100.
bool writeJpeg(FILE* file, const Image& image, int quality, std::string& error);
