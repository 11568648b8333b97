// TIFF files through libtiff: 8-bit gray, RGB and RGBA, in strips or tiles,
// uncompressed, LZW, Deflate or PackBits; with their ICC profile and
// orientation. Rows are read strip by strip, or a row of tiles at a time,
// and written in strips as they come.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "LibraryCodecs_posix.h"
#include "ImageRows.h"

std::unique_ptr<RowReader> openTiff(const InputFile& input, std::string& error);
std::unique_ptr<RowWriter> startTiff(FILE* file, const Image& description, std::string& error);
