// The engine's second face, for tests only: the six passes done plainly, one
// pixel at a time, the reference the row engine is held to. Not part of any
// product. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/Smoothing.h"

// Smooths the images' whole region, `width` x `height` pixels from the
// corner, at `radius` through the six passes pixel by pixel, as the final run
// does; bytes of the destination between rows are left alone.
void smoothPlainly(const SmoothingImages& images, int32_t width, int32_t height, int32_t radius);
