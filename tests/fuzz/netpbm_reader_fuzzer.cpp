// PAM, PPM and PGM files of any content through the tool's own netpbm reader.
#include "tests/fuzz/ImageReaderFuzzing.h"
#include "tools/glissade/NetpbmFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzImageReader(data, size, openNetpbm, false);
    return 0;
}
