/*
 * Keeps the last smoothed preview region with the key it came from, so an unchanged run reuses it.
 * fill builds the key and returns held on a match; otherwise it records the new key and room,
 * checks the room's size, makes or updates the kernel and smooths, setting holding_ only when the
 * smoothing finished.
 */
#include "PreviewCache.h"

#include <exception>
#include <new>

#include "plugin/host/LayoutRows.h"

PreviewKey previewKeyOf(const SmoothingImages& images, const SmoothingRegion& region, SmoothingSettings settings) {
    PreviewKey key;
    key.source = images.source;
    key.planes = images.planes;
    key.settings = settings;
    key.region = region;
    // Display offsets only place the region on screen, so zeroing them lets runs that differ only
    // there match.
    key.region.displayOffsetX = key.region.displayOffsetY = 0;
    return key;
}

PreviewCache::PreviewCache() = default;
PreviewCache::~PreviewCache() = default;

bool PreviewCache::holds(const PreviewKey& key, PreviewRoom room) const {
    // The room must be the same buffer as well, since the values live there.
    return holding_ && key == key_ && room.values == room_.values;
}

PreviewFill PreviewCache::fill(const SmoothingImages& images, const SmoothingRegion& region, SmoothingSettings settings,
                               PreviewRoom room, const MemoryHooks& memory, WorkerPool* workers,
                               const BandSteps& steps) {
    const PreviewKey key = previewKeyOf(images, region, settings);
    if (holds(key, room))
        return PreviewFill::held;
    // from here until the smoothing ends the room holds no whole result
    holding_ = false;
    room_ = room;
    key_ = key;
    // Negative sides count as zero; a 600 x 600 region needs 1,080,000 values.
    const size_t needed =
        static_cast<size_t>(region.width > 0 ? region.width : 0) * (region.height > 0 ? region.height : 0) * 3;
    if (!room.values || needed > room.valueCount)
        return PreviewFill::outOfMemory;
    // The kernel is made once and then changed to each run's settings.
    if (!kernel_)
        kernel_.reset(new (std::nothrow) SmoothingKernel(settings));
    if (!kernel_)
        return PreviewFill::outOfMemory;
    kernel_->change(settings);
    const PreviewFill outcome = smooth(images, region, memory, workers, steps);
    holding_ = outcome == PreviewFill::smoothed;
    return outcome;
}

PreviewFill PreviewCache::smooth(const SmoothingImages& images, const SmoothingRegion& region,
                                 const MemoryHooks& memory, WorkerPool* workers, const BandSteps& steps) {
    try {
        const SmoothingPasses passes(images, region, *kernel_, workers);
        const LayoutRows rows(memory, passes.needs());
        if (!rows.data())
            return PreviewFill::outOfMemory;
        // Counted only once the rows exist.
        ++smoothings_;
        const bool finished = passes.smoothRegion(rows.data(), room_.values, steps);
        return finished ? PreviewFill::smoothed : PreviewFill::stopped;
    } catch (const std::exception&) {
        // the plan, the workers' windows or the workers could not be had;
        // nothing may be thrown to the host
        return PreviewFill::outOfMemory;
    }
}
