// The writers as they were before rows streamed: each took the whole image
// at once, and PNG's rows were compressed in bands on as many threads. Kept
// here as the reference the streamed writers must match byte for byte.
#pragma once

#include <string>

#include "Image.h"

// The file's bytes for `name`'s type (.png, .jpg, .tif, .pam, .ppm or .pgm);
// `threads` as --threads gives it (0: one a core); empty when it fails.
std::string wholeImageFile(const std::string& name, const Image& image, int threads, int jpegQuality);
