// The per-pixel work of a run's six passes: fetch the source into a working
// buffer, smooth four times between the two buffers, store the result.
// Portable: no Windows header.
#pragma once

class FilterJob;

// Passes of a complete run: fetch, four smoothing passes, store.
constexpr int smoothingPassCount = 6;

// Does the work of the job's current pass for its current row and column.
void processPixel(FilterJob& job);
