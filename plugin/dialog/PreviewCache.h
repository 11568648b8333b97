// The preview's smoothed region, kept while the dialog is open with what it
// was smoothed from: a run whose region and settings are unchanged stores it
// into the display again without smoothing. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/layout/KernelTable.h"

struct BandSteps;
struct MemoryHooks;
struct SmoothingRun;

// Everything that decides the smoothed values of a region.
struct PreviewKey {
    const uint8_t* source = nullptr;
    int32_t sourceRowBytes = 0;
    int32_t planes = 0;
    KernelKey kernel;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The region is the same at either zoom, but a new zoom shows it afresh.
    int32_t zoom = 0;

    bool operator==(const PreviewKey& other) const;
};

PreviewKey previewKeyOf(const SmoothingRun& run, KernelKey kernel);

enum class PreviewFill { held, smoothed, stopped, outOfMemory };

// The smoothed values live in room the caller lends, which must stay the same
// while the cache holds them; a different room is an empty cache.
struct PreviewRoom {
    int16_t* values = nullptr;
    size_t valueCount = 0;
};

class PreviewCache {
public:
    PreviewCache();
    ~PreviewCache();
    PreviewCache(const PreviewCache&) = delete;
    PreviewCache& operator=(const PreviewCache&) = delete;

    // Makes the cache hold the run's region smoothed with `kernel`: held when
    // it did already, smoothed when it had to. Stopped when a step's answer
    // stopped the smoothing, and out of memory when the room is too small or
    // the run's rows, kernel or threads could not be had; the cache then
    // holds nothing. The rolling rows come from `memory`.
    PreviewFill fill(const SmoothingRun& run, KernelKey kernel, PreviewRoom room, const MemoryHooks& memory,
                     const BandSteps& steps);

    // Whether the cache holds the run's region smoothed with `kernel` in `room`.
    bool holds(const SmoothingRun& run, KernelKey kernel, PreviewRoom room) const;

    // The held region's values, width x height pixels of three values; only
    // after a fill that gave held or smoothed.
    const int16_t* values() const { return room_.values; }
    // How many times the cache smoothed its region.
    int32_t smoothings() const { return smoothings_; }

private:
    PreviewFill smooth(const SmoothingRun& run, const MemoryHooks& memory, const BandSteps& steps);

    bool holding_ = false;
    PreviewKey key_;
    PreviewRoom room_;
    std::unique_ptr<KernelTable> kernel_;
    int32_t smoothings_ = 0;
};
