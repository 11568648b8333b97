// The preview's smoothed region, kept while the dialog is open with what it
// was smoothed from: a run whose region and settings are unchanged stores it
// into the display again without smoothing. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/Smoothing.h"

struct MemoryHooks;

// Everything that decides the smoothed values of a region.
struct PreviewKey {
    ImageView source;
    int32_t planes = 0;
    SmoothingSettings settings;
    // The region is the same at either zoom, but a new zoom shows it afresh;
    // where the display shows it changes no value.
    SmoothingRegion region;

    bool operator==(const PreviewKey& other) const {
        return source == other.source && planes == other.planes && settings == other.settings && region == other.region;
    }
};

PreviewKey previewKeyOf(const SmoothingImages& images, const SmoothingRegion& region, SmoothingSettings settings);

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

    // Makes the cache hold the key's region smoothed: held when it did
    // already, smoothed when it had to. Stopped when a step's answer stopped
    // the smoothing, and out of memory when the room is too small or the
    // run's rows, kernel or workers could not be had; the cache then holds
    // nothing. The working rows come from `memory`.
    PreviewFill fill(const SmoothingImages& images, const SmoothingRegion& region, SmoothingSettings settings,
                     PreviewRoom room, const MemoryHooks& memory, WorkerPool* workers, const BandSteps& steps);

    // Whether the cache holds the region smoothed with the settings in `room`.
    bool holds(const PreviewKey& key, PreviewRoom room) const;

    // The held region's values, width x height pixels of three values; only
    // after a fill that gave held or smoothed.
    const int16_t* values() const { return room_.values; }
    // How many times the cache smoothed its region.
    int32_t smoothings() const { return smoothings_; }

private:
    PreviewFill smooth(const SmoothingImages& images, const SmoothingRegion& region, const MemoryHooks& memory,
                       WorkerPool* workers, const BandSteps& steps);

    bool holding_ = false;
    PreviewKey key_;
    PreviewRoom room_;
    std::unique_ptr<SmoothingKernel> kernel_;
    int32_t smoothings_ = 0;
};
