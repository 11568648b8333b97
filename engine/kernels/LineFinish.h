// The operator's last steps for one pixel once its line sums are known: the
// two means, their blend and the damping of a darkening, written to the
// target buffer. Shared by every form of the row kernels.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/pixels/PixelBlend.h"
#include "engine/layout/SmoothingPlan.h"

inline void finishPixel(const SmoothingPlan& plan, int direction, const int32_t wideSum[workChannels],
                        const int32_t narrowSum[workChannels], const int16_t* centre, int16_t* target) {
    int32_t wide[workChannels];
    int32_t narrow[workChannels];
    for (int c = 0; c < workChannels; ++c) {
        // (sum / total) / 2, as one exact division by twice the total
        wide[c] = plan.wideDivisor[direction].divide(wideSum[c]);
        narrow[c] = plan.narrowDivisor[direction].divide(narrowSum[c]);
    }
    const int32_t centreValues[workChannels] = {centre[0], centre[1], centre[2]};
    const WorkPixel result = limitDarkening(centreValues, blendMeans(wide, narrow));
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(result.channel[c]);
}
