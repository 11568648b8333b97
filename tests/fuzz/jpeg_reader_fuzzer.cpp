// JPEG files of any content through the tool's reader around libjpeg-turbo:
// its size checks, the colour spaces it refuses, truncated data, the ICC and
// EXIF markers, and the thread that decodes ahead.
#include "tests/fuzz/ImageReaderFuzzing.h"
#include "tools/glissade/JpegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzImageReader(data, size, openJpeg, true);
    return 0;
}
