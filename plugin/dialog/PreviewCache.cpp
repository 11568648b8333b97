#include "PreviewCache.h"

#include <exception>
#include <new>

#include "engine/pipeline/BandPipeline.h"
#include "engine/pipeline/SmoothingRun.h"
#include "plugin/host/LayoutRows.h"

bool PreviewKey::operator==(const PreviewKey& other) const {
    return source == other.source && sourceRowBytes == other.sourceRowBytes && planes == other.planes &&
           kernel.radiusTerm == other.kernel.radiusTerm && kernel.detailTerm == other.kernel.detailTerm &&
           originX == other.originX && originY == other.originY && width == other.width && height == other.height &&
           zoom == other.zoom;
}

PreviewKey previewKeyOf(const SmoothingRun& run, KernelKey kernel) {
    PreviewKey key;
    key.source = run.source;
    key.sourceRowBytes = run.sourceRowBytes;
    key.planes = run.planes;
    key.kernel = kernel;
    key.originX = run.originX;
    key.originY = run.originY;
    key.width = run.width;
    key.height = run.height;
    key.zoom = run.zoom;
    return key;
}

PreviewCache::PreviewCache() = default;
PreviewCache::~PreviewCache() = default;

bool PreviewCache::holds(const SmoothingRun& run, KernelKey kernel, PreviewRoom room) const {
    return holding_ && previewKeyOf(run, kernel) == key_ && room.values == room_.values;
}

PreviewFill PreviewCache::fill(const SmoothingRun& run, KernelKey kernel, PreviewRoom room, const MemoryHooks& memory,
                               const BandSteps& steps) {
    if (holds(run, kernel, room))
        return PreviewFill::held;
    // from here until the smoothing ends the room holds no whole result
    holding_ = false;
    room_ = room;
    key_ = previewKeyOf(run, kernel);
    const size_t needed = static_cast<size_t>(run.width > 0 ? run.width : 0) * (run.height > 0 ? run.height : 0) * 3;
    if (!room.values || needed > room.valueCount)
        return PreviewFill::outOfMemory;
    if (!kernel_)
        kernel_.reset(new (std::nothrow) KernelTable);
    if (!kernel_)
        return PreviewFill::outOfMemory;
    kernel_->prepare(kernel, run.width, run.height);
    const PreviewFill outcome = smooth(run, memory, steps);
    holding_ = outcome == PreviewFill::smoothed;
    return outcome;
}

PreviewFill PreviewCache::smooth(const SmoothingRun& run, const MemoryHooks& memory, const BandSteps& steps) {
    SmoothingRun smoothing = run;
    smoothing.kernel = kernel_.get();
    try {
        const BandLayout layout = bandLayoutOf(smoothing);
        const LayoutRows rows(memory, layout);
        if (!rows.data())
            return PreviewFill::outOfMemory;
        ++smoothings_;
        const bool finished = smoothPasses(smoothing, layout, rows.data(), room_.values, steps);
        return finished ? PreviewFill::smoothed : PreviewFill::stopped;
    } catch (const std::exception&) {
        // the plan, the threads' windows or the threads could not be had;
        // nothing may be thrown to the host
        return PreviewFill::outOfMemory;
    }
}
