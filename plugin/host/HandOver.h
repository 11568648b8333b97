// What the host hands over at the continue selector, checked against what the
// start selector asked for before any pixel is touched. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "plugin/host/FilterRecord.h"

// The whole image and the planes the start selector asked for.
struct HostRequest {
    int width = -1;
    int height = -1;
    int planes = 0;
};

enum class HandOver {
    usable,
    // nothing to smooth: no buffer is read or written
    empty,
    // a buffer the run needs is absent
    missingBuffer,
    // sizes, rectangles, planes or row lengths other than those asked for
    mismatched,
};

HandOver checkHandOver(const FilterRecord& record, const HostRequest& request);
