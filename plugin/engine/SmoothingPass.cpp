#include "SmoothingPass.h"

#include <cstddef>

#include "plugin/engine/KernelTable.h"
#include "plugin/engine/PixelStore.h"
#include "plugin/engine/RowPasses.h"
#include "plugin/engine/SmoothPixel.h"
#include "plugin/engine/SmoothingRun.h"

namespace {

int16_t* workPixelAt(const SmoothingRun& run, int16_t* buffer, int32_t y, int32_t x) {
    return buffer + (static_cast<ptrdiff_t>(y) * run.kernel->width + x) * workChannels;
}

void fetchPixel(const SmoothingRun& run, int32_t y, int32_t x) {
    if (!run.kernel->dirty)
        return;
    const uint8_t* source = sourcePixelAt(run, y, x);
    int16_t* target = workPixelAt(run, run.workB, y, x);
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(source[c] * workScale);
}

void smoothInto(const SmoothingRun& run, int32_t y, int32_t x, const int16_t* from, int16_t* to) {
    const std::optional<WorkPixel> smoothed = smoothPixel(*run.kernel, y, x, from);
    if (!smoothed)
        return;
    int16_t* target = workPixelAt(run, to, y, x);
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(smoothed->channel[c]);
}

void storePixel(const SmoothingRun& run, int32_t y, int32_t x) {
    // the cached result stays valid from here on, even if the run is cut short
    run.kernel->dirty = 0;
    storeWorkPixel(run, y, x, workPixelAt(run, run.workB, y, x));
}

void copySourcePixel(const SmoothingRun& run, int32_t y, int32_t x) {
    const uint8_t* source = sourcePixelAt(run, y, x);
    writeDestination(run, y, x, source, source);
}

}  // namespace

void processPixel(const SmoothingRun& run, int pass, int32_t y, int32_t x) {
    if (run.sourceOnly) {
        if (pass == 0)
            copySourcePixel(run, y, x);
        return;
    }
    switch (pass) {
    case 0:
        fetchPixel(run, y, x);
        break;
    case 1:
    case 3:
        smoothInto(run, y, x, run.workB, run.workA);
        break;
    case 2:
    case 4:
        smoothInto(run, y, x, run.workA, run.workB);
        break;
    case 5:
        storePixel(run, y, x);
        break;
    default:
        // a run has six passes; any further pass has nothing to do
        break;
    }
}

void processRows(const SmoothingRun& run, int pass, int32_t firstRow, int32_t endRow) {
    if (run.sourceOnly) {
        // cheap, and at 200% the order of the writes matters: pixel by pixel
        for (int32_t y = firstRow; y < endRow; ++y)
            for (int32_t x = 0; x < run.width; ++x)
                processPixel(run, pass, y, x);
        return;
    }
    switch (pass) {
    case 0:
        fetchRows(run, firstRow, endRow);
        break;
    case 1:
    case 3:
        smoothRows(run, run.workB, run.workA, firstRow, endRow);
        break;
    case 2:
    case 4:
        smoothRows(run, run.workA, run.workB, firstRow, endRow);
        break;
    case 5:
        storeRows(run, firstRow, endRow);
        break;
    default:
        break;
    }
}
