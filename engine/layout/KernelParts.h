// The engine's side of a SmoothingKernel: the kernel table for the settings
// and a region's size, and its plan, made again only when they change.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/Smoothing.h"
#include "engine/layout/KernelTable.h"
#include "engine/layout/PlanCache.h"

struct SmoothingKernel::Parts {
    SmoothingSettings settings;
    KernelTable table;
    PlanCache plans;

    // Makes the table for a region of this size, unless it is made already.
    void prepareFor(int32_t width, int32_t height);
    // The plan of the table's present entries. For the thread that runs the
    // filter: the plan must not change during a pass.
    const SmoothingPlan& plan() { return plans.planOf(table); }
};
