// The smoothing operator applied to whole rows: pair errors for a chunk of
// columns at once, the best direction of each column, then the line means and
// blends column by column. Gives exactly what smoothPixel gives, pixel for pixel.
// Portable: no Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/engine/RowKernels.h"
#include "plugin/engine/RowWindow.h"
#include "plugin/engine/SmoothingPlan.h"

// What one smoothing pass reads and writes; shared by every thread of the pass.
struct SmoothingWork {
    const SmoothingPlan* plan;
    const RowKernels* kernels;
    const int16_t* from;
    int16_t* to;
    int32_t width;
    int32_t height;
};

// One thread's scratch: a few padded rows and one chunk's errors and choices.
struct RowScratch {
    RowWindow window;
    std::vector<int32_t> errors;
    std::vector<int32_t> best;
};

// Smooths rows firstRow up to (not including) endRow of `work.from` into `work.to`.
void smoothBand(const SmoothingWork& work, RowScratch& scratch, int32_t firstRow, int32_t endRow);
