// Everything one run of the six passes reads and writes, as the engine's
// insides read it: made from the face's values in one place
// (SmoothingPasses), and by the tests that pin a form. Portable: no Windows
// header.
#pragma once

#include <cstdint>

#include "engine/Smoothing.h"

struct KernelTable;
struct SmoothingPlan;

struct SmoothingRun {
    // The image: `planes` interleaved samples per pixel, rows sourceRowBytes apart.
    const uint8_t* source = nullptr;
    int32_t sourceRowBytes = 0;
    // One selection sample per pixel, addressed like the source; null without a selection.
    const uint8_t* mask = nullptr;
    int32_t maskRowBytes = 0;
    // Where the result goes: the image's own layout at zoom 100, or a square
    // display of previewDisplaySize pixels a side at zoom 200.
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
    // for 16 bits a channel in the machine's byte order.
    int32_t sourceSampleBytes = 1;
    int32_t maskSampleBytes = 1;
    int32_t destinationSampleBytes = 1;
    // The kernel, prepared for this region's width and height, and its plan.
    const KernelTable* kernel = nullptr;
    const SmoothingPlan* plan = nullptr;
    // The workers to share the passes with; null: the caller's thread alone.
    WorkerPool::Parts* threads = nullptr;
    // The form of the row kernels.
    KernelLevel kernelLevel = fastestKernelLevel();
};

// The engine's run of the face's values, with the kernel made for the
// region's size.
SmoothingRun smoothingRunOf(const SmoothingImages& images, const SmoothingRegion& region, SmoothingKernel& kernel,
                            WorkerPool* workers, KernelLevel level);
// The same without a kernel: enough to fetch, store and copy rows.
SmoothingRun transferRunOf(const SmoothingImages& images, const SmoothingRegion& region, WorkerPool* workers);
