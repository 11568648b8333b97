// The pixel data of a PNG file (every row with the "up" filter, as one zlib
// stream) compressed in bands of rows at once, one thread a band: each band a
// run of raw deflate blocks ended on a byte boundary, the bands joined under
// one zlib header and one checksum of the whole.
#pragma once

#include <string>

#include "Image.h"

// `bands` 1 or more; `level` and `strategy` as zlib takes them. Empty when
// zlib fails (out of memory).
std::string compressRowsInBands(const Image& image, int bands, int level, int strategy);
