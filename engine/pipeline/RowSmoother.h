// The smoothing operator applied to whole rows: pair errors for a chunk of
// columns at once, the best direction of each column, then the line means and
// blends column by column. Gives exactly what smoothPixel gives, pixel for pixel.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/pipeline/CacheAligned.h"
#include "engine/kernels/RowKernels.h"
#include "engine/pipeline/RowSamples.h"
#include "engine/pipeline/RowWindow.h"
#include "engine/layout/SmoothingPlan.h"

// What one smoothing pass reads and writes; shared by every thread of the pass.
// A rolling buffer holds only fromRowsHeld (toRowsHeld) rows, row y at slot y % rows;
// 0: the buffer holds every row of the region.
struct SmoothingPass {
    const SmoothingPlan* plan;
    const RowKernels* kernels;
    const int16_t* from;
    int16_t* to;
    int32_t width;
    int32_t height;
    int32_t fromRowsHeld = 0;
    int32_t toRowsHeld = 0;
};

// One thread's scratch: a few padded rows and one chunk's errors and choices.
// Each on cache lines of its own: its window's state is written every row.
struct alignas(64) RowScratch {
    RowWindow window;
    RowSamples samples;
    CacheAligned<int32_t> errors;
    CacheAligned<int32_t> best;
};

// Columns firstColumn up to (not including) endColumn.
struct ColumnStrip {
    int32_t first;
    int32_t end;
};

// Makes the scratch ready for a strip of a pass, its memory all taken: the
// window holds no row yet.
void prepareScratch(const SmoothingPass& pass, RowScratch& scratch, ColumnStrip strip);

// Smooths rows firstRow up to (not including) endRow of `pass.from` into
// `pass.to`, in the strip's columns. A pass calls it for each strip with rows
// from 0 down, a range at a time: the scratch keeps the rows it holds from
// the range above.
void smoothBand(const SmoothingPass& pass, RowScratch& scratch, int32_t firstRow, int32_t endRow, ColumnStrip strip);
