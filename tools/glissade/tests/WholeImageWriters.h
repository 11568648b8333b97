// The writers as they were before rows streamed: each took the whole image
// at once, PNG's rows deflated in one go. Kept here as the reference the
// streamed writers must match byte for byte.
#pragma once

#include <string>

#include "Image.h"

// The file's bytes for `name`'s type (.png, .jpg, .tif, .pam, .ppm or .pgm);
// empty when it fails.
std::string wholeImageFile(const std::string& name, const Image& image, int jpegQuality);
