// The last steps of the smoothing operator, shared by the per-pixel and the
// row engines: blending the two line means, damping a darkening, then
// blending with the source through the selection.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/pixels/Clamp.h"
#include "engine/pixels/WorkPixel.h"

// Fixed-point unit of the two blends.
constexpr int32_t blendUnit = 12288;
// A darkening result is always applied by at least a third.
constexpr int32_t minimumDarkening = 4096;

// Where the two means agree the wide one is used; the further apart, the more the narrow one.
inline WorkPixel blendMeans(const int32_t wide[workChannels], const int32_t narrow[workChannels]) {
    int32_t difference = 0;
    for (int c = 0; c < workChannels; ++c) {
        const int32_t d = wide[c] - narrow[c];
        difference += d * d;
    }
    const int32_t alpha = clampTo(blendUnit - difference, 0, blendUnit);
    WorkPixel result;
    for (int c = 0; c < workChannels; ++c)
        result.channel[c] = (alpha * wide[c] + (blendUnit - alpha) * narrow[c]) / blendUnit;
    return result;
}

// Brightening is taken in full; darkening is damped unless the pixel and R are close.
inline WorkPixel limitDarkening(const int32_t centre[workChannels], const WorkPixel& smoothed) {
    int32_t distance = 0;
    for (int c = 0; c < workChannels; ++c) {
        const int32_t d = centre[c] - smoothed.channel[c];
        distance += d * d;
    }
    const bool brighter =
        centre[0] + centre[1] + centre[2] < smoothed.channel[0] + smoothed.channel[1] + smoothed.channel[2];
    // a full unit gives R itself: a choice without a branch, which noise would mispredict
    const int32_t gamma = brighter ? blendUnit : clampTo(blendUnit - distance / 20, minimumDarkening, blendUnit);
    WorkPixel result;
    for (int c = 0; c < workChannels; ++c)
        result.channel[c] = (smoothed.channel[c] * gamma + (blendUnit - gamma) * centre[c]) / blendUnit;
    return result;
}

// The selection blends between the source and the smoothed value: a full
// selection (`maximum`, the samples' largest value) takes the smoothed one.
// Up to 16-bit samples the sum stays below 2^32.
inline uint32_t blendSelection(uint32_t source, uint32_t smoothed, uint32_t selection, uint32_t maximum) {
    return (source * (maximum - selection) + selection * smoothed) / maximum;
}
