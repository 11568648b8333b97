// Gives a run that a test makes field by field, to pin what the engine's
// insides do, the kernel of a radius for its region, as the engine's own
// runs get it.
#pragma once

#include "engine/Smoothing.h"
#include "engine/layout/KernelParts.h"
#include "engine/pipeline/SmoothingRun.h"

inline void attachKernel(SmoothingRun& run, SmoothingKernel& kernel, int radius) {
    kernel.change({radius, 0});
    SmoothingKernel::Parts& parts = kernel.parts();
    parts.prepareFor(run.width, run.height);
    run.kernel = &parts.table;
    run.plan = &parts.plan();
}
