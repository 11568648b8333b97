// Binary netpbm files with 8-bit samples: PAM (P7: RGB, RGB_ALPHA, GRAYSCALE),
// PPM (P6) and PGM (P5).
#pragma once

#include <cstdio>
#include <string>

#include "Image.h"
#include "ImageFile.h"

bool readNetpbm(const InputFile& input, Image& image, std::string& error);
// PAM holds every channel count; PPM only RGB, PGM only gray.
bool writePam(FILE* file, const Image& image, std::string& error);
bool writePpm(FILE* file, const Image& image, std::string& error);
bool writePgm(FILE* file, const Image& image, std::string& error);
