// Reads and writes images through the Windows Imaging Component.
#pragma once

#include <string>

#include "Image.h"

// Reads PNG, BMP or TIFF as RGB, or as RGBA when the file has transparency.
bool readColourImage(const std::string& path, Image& image, std::string& error);
// Reads any supported image as 8-bit gray (a selection mask).
bool readGrayImage(const std::string& path, Image& image, std::string& error);
// Writes RGB or RGBA pixels; the format follows the extension (.png, .bmp, .tif).
bool writeImage(const std::string& path, const Image& image, std::string& error);
