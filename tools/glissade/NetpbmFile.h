// Binary netpbm files with 8-bit samples: PAM (P7: RGB, RGB_ALPHA, GRAYSCALE),
// PPM (P6) and PGM (P5).
#pragma once

#include <string>

#include "Image.h"

bool readNetpbm(const std::string& path, Image& image, std::string& error);
// PAM holds every channel count; PPM only RGB.
bool writePam(const std::string& path, const Image& image, std::string& error);
bool writePpm(const std::string& path, const Image& image, std::string& error);
