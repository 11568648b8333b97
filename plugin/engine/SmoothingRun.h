// Everything one run of the six passes reads and writes, handed to the engine
// by its caller. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "plugin/engine/KernelLevel.h"

class EngineThreads;
struct KernelTable;

struct SmoothingRun {
    // The image: `planes` interleaved bytes per pixel, rows sourceRowBytes apart.
    const uint8_t* source = nullptr;
    int32_t sourceRowBytes = 0;
    // One selection byte per pixel, addressed like the source; null without a selection.
    const uint8_t* mask = nullptr;
    int32_t maskRowBytes = 0;
    // Where the result goes: the image's own layout at zoom 100, or a square
    // display of displaySize pixels a side at zoom 200.
    uint8_t* destination = nullptr;
    int32_t destinationRowBytes = 0;
    int32_t planes = 3;
    // The region smoothed, and where it lies in the source.
    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    // At 200 every region pixel covers two by two display pixels, shifted by the offsets.
    int32_t zoom = 100;
    int32_t displayOffsetX = 0;
    int32_t displayOffsetY = 0;
    // Where the source (with the mask) and the destination roll, the rows
    // each holds: region row y at slot y % rows. 0: every row is held.
    int32_t sourceRowsHeld = 0;
    int32_t destinationRowsHeld = 0;
    // Bytes of a sample of the source, the mask and the destination: 1, or 2
    // for 16 bits a channel in the machine's byte order (the command-line
    // tool's deep images; an editor hands the plug-in 8-bit images only).
    int32_t sourceSampleBytes = 1;
    int32_t maskSampleBytes = 1;
    int32_t destinationSampleBytes = 1;
    // The kernel, prepared for this region's width and height.
    KernelTable* kernel = nullptr;
    // Threads to share the passes with; null: the caller's thread alone.
    EngineThreads* threads = nullptr;
    // The form of the row kernels.
    KernelLevel kernelLevel = fastestKernelLevel();
};
