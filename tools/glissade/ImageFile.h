// Reading and writing an image whatever its file type: PNG, PAM, PPM or PGM
// when reading (told by the file's first bytes), PNG, PAM or PPM when writing
// (told by the name's extension).
#pragma once

#include <string>

#include "Image.h"

bool readImage(const std::string& path, Image& image, std::string& error);
bool writeImage(const std::string& path, const Image& image, std::string& error);
