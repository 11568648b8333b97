// A slow, plain reading of the whole smoothing operator, written apart from the
// engine: every sample is clamped, every sum is a straight loop. The engine must
// equal it byte for byte.
#pragma once

#include <cstdint>

struct ReferenceInput {
    const uint8_t* pixels;
    int rowBytes;
    // Null without a selection.
    const uint8_t* mask;
    int maskRowBytes;
    int width;
    int height;
    int planes;
    int radius;
};

// Writes the smoothed image to `output`, rows `outputRowBytes` apart; bytes
// between rows are left alone.
void referenceSmooth(const ReferenceInput& input, uint8_t* output, int outputRowBytes);

// The reference's own weight of ring `ring` for a radius, wide or narrow.
int referenceWeight(int radius, int ring, bool wide);
