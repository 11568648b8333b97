// EXIF blocks of any content through the orientation reader (libexif and the
// few steps around it). Whatever the block, the answer is 0 to 8; and bytes
// after a whole block, which nothing in it points to, change nothing.
#include <string>

#include "tests/fuzz/FuzzChecks.h"
#include "tools/glissade/ExifOrientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string block(reinterpret_cast<const char*>(data), size);
    const int orientation = exifOrientation(block);
    fuzzCheck(orientation >= 0 && orientation <= 8, "an orientation of 0 to 8");
    const int said = size > 0 ? data[0] % 8 + 1 : 1;
    fuzzCheck(exifOrientation(exifWithOrientation(said) + block) == said, "trailing bytes ignored");
    return 0;
}
