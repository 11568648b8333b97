// The per-pixel work of a run's six passes: fetch the source into a working
// buffer, smooth four times between the two buffers, store the result.
// Portable: no Windows header.
#pragma once

#include <cstdint>

class FilterJob;

// Passes of a complete run: fetch, four smoothing passes, store.
constexpr int smoothingPassCount = 6;

// Does the work of the job's current pass for its current row and column,
// plainly: the reference the row engine is held to.
void processPixel(FilterJob& job);

// Whether the dialog's Preview switch is off: then only pass 0 does anything.
bool previewIsOff(const FilterJob& job);

// Does the work of the job's current pass for rows firstRow up to (not
// including) endRow of the region, every column, top to bottom and left to
// right, with the same result as processPixel on each pixel in that order.
// The runs hand the engine whole row ranges between their host checks; the
// rows of a pass are shared among the threads of the run's EngineThreads.
void processRows(FilterJob& job, int32_t firstRow, int32_t endRow);
