// The orientation tag of an EXIF block, read from its first directory by
// libexif; or a block of its own for formats that carry the orientation apart
// from EXIF.
#pragma once

#include <string>

// 1 to 8, or 0 when the block is broken or has no orientation.
int exifOrientation(const std::string& exif);

// The smallest EXIF block that says `orientation`.
std::string exifWithOrientation(int orientation);
