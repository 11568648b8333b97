// TIFF files of any content through the tool's reader around libtiff: its
// layout and size checks, strips and tiles, 16-bit samples, the ICC profile
// and orientation, and the thread that decodes ahead.
#include "tests/fuzz/ImageReaderFuzzing.h"
#include "tools/glissade/TiffFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzImageReader(data, size, openTiff, true);
    return 0;
}
