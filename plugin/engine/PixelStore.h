// Addressing the host's source and mask for a region pixel, and writing region
// pixels to the run's destination at 100% or 200%. Portable: no Windows header.
#pragma once

#include <cstdint>

struct SmoothingRun;

// Side of the square preview display in pixels.
constexpr int32_t previewDisplaySize = 600;

// Host bytes of the source pixel behind region pixel (y, x).
const uint8_t* sourcePixelAt(const SmoothingRun& run, int32_t y, int32_t x);

// The selection mask byte behind region pixel (y, x); only with a mask.
uint8_t maskByteAt(const SmoothingRun& run, int32_t y, int32_t x);

// Writes three channel bytes for region pixel (y, x) to every destination pixel
// it covers; with more than three planes the fourth byte comes from `source`.
void writeDestination(const SmoothingRun& run, int32_t y, int32_t x, const uint8_t value[3], const uint8_t* source);
