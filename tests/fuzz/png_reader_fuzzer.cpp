// PNG files of any content through the tool's reader around libpng: its size
// checks, expansions, interlaced files read whole, ICC and EXIF chunks, and the
// thread that decodes ahead.
#include "tests/fuzz/ImageReaderFuzzing.h"
#include "tools/glissade/PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzImageReader(data, size, openPng, true);
    return 0;
}
