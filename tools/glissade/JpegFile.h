// JPEG files through libjpeg-turbo: 8-bit gray and RGB (YCbCr in the file),
// with their ICC profile (APP2) and EXIF block (APP1). Rows go through the
// library one by one; it holds the whole image's coefficients itself where
// the file needs them (a progressive file read, the Huffman tables optimised
// for the file written).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "LibraryCodecs_posix.h"
#include "ImageRows.h"

std::unique_ptr<RowReader> openJpeg(const InputFile& input, std::string& error);
// `quality` 1 to 100.
std::unique_ptr<RowWriter> startJpeg(FILE* file, const Image& description, int quality, std::string& error);
