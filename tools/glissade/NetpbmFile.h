// Binary netpbm files with 8-bit samples: PAM (P7: RGB, RGB_ALPHA, GRAYSCALE),
// PPM (P6) and PGM (P5).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "FileFormat.h"
#include "LibraryCodecs_posix.h"
#include "ImageRows.h"

std::unique_ptr<RowReader> openNetpbm(const InputFile& input, std::string& error);
// PAM holds every channel count; PPM only RGB, PGM only gray.
std::unique_ptr<RowWriter> startNetpbm(FILE* file, FileFormat format, const Image& description, std::string& error);
