// Addressing the host's source and mask for a region pixel, and writing region
// pixels to the run's destination at 100% or 200%. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Smoothing.h"

struct SmoothingRun;

// Working buffers hold 8-bit channel values times this.
constexpr int32_t workScale = 16;

// A working value as a stored byte: scaled back and kept within 0 to 255.
inline uint8_t toByte(int32_t workValue) {
    const int32_t value = workValue / workScale;
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Host bytes of the source pixel behind region pixel (y, x).
const uint8_t* sourcePixelAt(const SmoothingRun& run, int32_t y, int32_t x);

// The destination's row for region row y at 100%, or display row y at 200%.
uint8_t* destinationRowAt(const SmoothingRun& run, int32_t y);

// Where the mask's row behind region row y starts, from the mask's first byte.
ptrdiff_t maskRowOffset(const SmoothingRun& run, int32_t y);

// The selection mask byte behind region pixel (y, x); only with a mask.
uint8_t maskByteAt(const SmoothingRun& run, int32_t y, int32_t x);

// Stores region pixel (y, x) from its three working values: as bytes,
// blended with the source by the selection, to every destination pixel it covers.
void storeWorkPixel(const SmoothingRun& run, int32_t y, int32_t x, const int16_t* work);

// Writes three channel bytes for region pixel (y, x) to every destination pixel
// it covers; with more than three planes the fourth byte comes from `source`.
void writeDestination(const SmoothingRun& run, int32_t y, int32_t x, const uint8_t value[3], const uint8_t* source);

// Writes the source bytes behind region pixel (y, x) unchanged to every
// destination pixel it covers: the display with the preview switched off.
void copySourcePixel(const SmoothingRun& run, int32_t y, int32_t x);
