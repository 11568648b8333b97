/*
 * Keeps the last plan with copies of the count and the dy, dx and weight entries it came from;
 * planOf compares only the first count entries and calls planFor only when one differs.
 */
#include "engine/layout/PlanCache.h"

#include <cstddef>
#include <cstring>

#include "engine/layout/KernelTable.h"

bool PlanCache::holds(const KernelTable& table) const {
    const size_t bytes = static_cast<size_t>(table.count) * sizeof(int32_t);
    // count_ starts at -1, so the first call always builds a plan.
    return count_ == table.count && std::memcmp(dy_, table.dy, bytes) == 0 && std::memcmp(dx_, table.dx, bytes) == 0 &&
           std::memcmp(wideWeight_, table.wideWeight, bytes) == 0 &&
           std::memcmp(narrowWeight_, table.narrowWeight, bytes) == 0;
}

const SmoothingPlan& PlanCache::planOf(const KernelTable& table) {
    if (!holds(table)) {
        plan_ = planFor(table);
        const size_t bytes = static_cast<size_t>(table.count) * sizeof(int32_t);
        count_ = table.count;
        std::memcpy(dy_, table.dy, bytes);
        std::memcpy(dx_, table.dx, bytes);
        std::memcpy(wideWeight_, table.wideWeight, bytes);
        std::memcpy(narrowWeight_, table.narrowWeight, bytes);
    }
    return plan_;
}
