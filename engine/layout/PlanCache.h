// A kernel table's plan, kept with the entries it was made from so that it
// is made again only when they change. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/layout/KernelSize.h"
#include "engine/layout/SmoothingPlan.h"

struct KernelTable;

// A plan and the entries it was made from.
class PlanCache {
public:
    // The plan of the table's present entries, made again when they differ
    // from those of the last call.
    const SmoothingPlan& planOf(const KernelTable& table);

private:
    bool holds(const KernelTable& table) const;

    int32_t count_ = -1;
    int32_t dy_[kernelCapacity] = {};
    int32_t dx_[kernelCapacity] = {};
    int32_t wideWeight_[kernelCapacity] = {};
    int32_t narrowWeight_[kernelCapacity] = {};
    SmoothingPlan plan_;
};
