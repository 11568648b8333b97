// Smooths an image through the plug-in's own start and continue selectors, with
// a stand-in dialog that applies the given settings at once, so the result is
// the one the plug-in's final run gives.
#pragma once

#include <cstdint>

#include "Image.h"
#include "plugin/host/FilterRecord.h"

struct SmoothSettings {
    int radius = 40;
    int detail = 0;
    // Threads the engine shares each pass among; 0: as many as the processor has.
    int threads = 0;
};

// Writes the smoothed image to `output` (sized like `image`). `mask` is a gray
// image of the same size, or null. Returns the host result code: 0, or -1, -108
// or -128 as the plug-in answers.
int16_t smoothWithPlugIn(const Image& image, const Image* mask, const SmoothSettings& settings, ProgressProc progress,
                         Image& output);

// A factory block carrying the radius and detail, with a fresh checksum.
void packSettingsBlock(const SmoothSettings& settings, uint8_t* block);
