// A job's passes on the engine: the engine's description of the run made from
// the job, the engine state and the module's kernel table. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "plugin/engine/KernelTable.h"
#include "plugin/engine/SmoothingPass.h"
#include "plugin/engine/SmoothingRun.h"

class FilterJob;

// The kernel of the last run, kept with its dirty flag for as long as the
// module is loaded: an unchanged kernel and region only store again.
extern KernelTable kernelTable;

// Whether the dialog's Preview switch is off: then only pass 0 does anything.
bool previewIsOff(const FilterJob& job);

SmoothingRun smoothingRunOf(const FilterJob& job);

// The job's current pass for rows firstRow up to endRow; the job ends where
// the pixel-by-pixel loop would leave it.
void processRows(FilterJob& job, int32_t firstRow, int32_t endRow);
