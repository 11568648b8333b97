// PNG files through libpng: 8-bit gray, RGB and RGB with alpha. Palette images
// are expanded to RGB (with alpha when they carry transparency); 16-bit images
// are refused.
#pragma once

#include <string>

#include "Image.h"

bool readPng(const std::string& path, Image& image, std::string& error);
bool writePng(const std::string& path, const Image& image, std::string& error);
