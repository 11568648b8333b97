// What the engine itself makes of a part of an image: a final run over the
// cropped region, with the preview's engine state put aside and restored.
#pragma once

#include <cstdint>
#include <vector>

#include "PreviewSession.h"

// Pixels of planes bytes, rows of width pixels, smoothed with the settings
// packed in block.
std::vector<uint8_t> referenceRun(const TestImage& image, int originX, int originY, int width, int height,
                                  const uint8_t* block);
