// The six passes of a run: fetch the source into a working buffer, smooth
// four times between the two buffers, store the result. Portable: no Windows header.
#pragma once

#include <cstdint>

struct SmoothingRun;

// Passes of a complete run: fetch, four smoothing passes, store.
constexpr int smoothingPassCount = 6;

// Does the work of `pass` for rows firstRow up to (not including) endRow of
// the region, every column, with the same result as the plain per-pixel
// passes (reference/PixelPasses.h) on each pixel top to bottom and left to
// right. The rows of a pass are shared among the threads of the run's
// EngineThreads, if it has one.
void processRows(const SmoothingRun& run, int pass, int32_t firstRow, int32_t endRow);
