// One pixel of a working buffer, as the smoothing passes hold it.
// Portable: no Windows header.
#pragma once

#include <cstdint>

// Channels per pixel of a working buffer.
constexpr int workChannels = 3;

// Channel values times 16 (0 to 4080).
struct WorkPixel {
    int32_t channel[workChannels];
};
