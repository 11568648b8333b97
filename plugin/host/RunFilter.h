// The run driver: pushes a region through the six passes of the smoothing
// engine. Portable: no Windows header.
#pragma once

#include <cstdint>

class FilterJob;

// Host callbacks are touched once per this many rows of the final run.
constexpr int32_t hostCallbackRows = 32;

// Runs the job's region through every pass. Returns 0, or -128 when the host
// aborts the final run (the output is then partly written).
int16_t runFilter(FilterJob& job);

// Points the engine at the host's buffers and the region, and rebuilds the kernel.
void prepareRun(FilterJob& job);
