#include "SmoothingPass.h"

#include <cstddef>

#include "plugin/engine/KernelTable.h"
#include "plugin/engine/PixelStore.h"
#include "plugin/engine/RowPasses.h"
#include "plugin/engine/SmoothPixel.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInState.h"

namespace {

// Working buffers hold 8-bit channel values times 16.
constexpr int32_t workScale = 16;

int16_t* workPixelAt(int16_t* buffer, int32_t y, int32_t x) {
    return buffer + (static_cast<ptrdiff_t>(y) * kernelTable.width + x) * workChannels;
}

void fetchPixel(const FilterJob& job) {
    if (!kernelTable.dirty)
        return;
    const uint8_t* source = sourcePixelAt(job, job.row, job.column);
    int16_t* target = workPixelAt(engineState.workB, job.row, job.column);
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(source[c] * workScale);
}

void smoothInto(const FilterJob& job, const int16_t* from, int16_t* to) {
    const std::optional<WorkPixel> smoothed = smoothPixel(job.row, job.column, from);
    if (!smoothed)
        return;
    int16_t* target = workPixelAt(to, job.row, job.column);
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(smoothed->channel[c]);
}

uint8_t toByte(int32_t workValue) {
    const int32_t value = workValue / workScale;
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

void storePixel(const FilterJob& job) {
    // the cached result stays valid from here on, even if the run is cut short
    kernelTable.dirty = 0;
    const uint8_t* source = sourcePixelAt(job, job.row, job.column);
    const int16_t* work = workPixelAt(engineState.workB, job.row, job.column);
    uint8_t value[workChannels];
    for (int c = 0; c < workChannels; ++c)
        value[c] = toByte(work[c]);
    if (maskPresent()) {
        // the selection blends between the source and the smoothed value
        const int32_t m = maskByteAt(job.row, job.column);
        for (int c = 0; c < workChannels; ++c)
            value[c] = static_cast<uint8_t>((source[c] * (255 - m) + m * value[c]) / 255);
    }
    writeDestination(job, job.row, job.column, value, source);
}

void copySourcePixel(const FilterJob& job) {
    const uint8_t* source = sourcePixelAt(job, job.row, job.column);
    writeDestination(job, job.row, job.column, source, source);
}

}  // namespace

bool previewIsOff(const FilterJob& job) {
    return plugInState.frame != nullptr && job.parameterValues[parameterPreview] == 0;
}

void processPixel(FilterJob& job) {
    if (previewIsOff(job)) {
        // with the preview switched off the display shows the source
        if (job.pass == 0)
            copySourcePixel(job);
        return;
    }
    switch (job.pass) {
    case 0:
        fetchPixel(job);
        break;
    case 1:
    case 3:
        smoothInto(job, engineState.workB, engineState.workA);
        break;
    case 2:
    case 4:
        smoothInto(job, engineState.workA, engineState.workB);
        break;
    case 5:
        storePixel(job);
        break;
    default:
        // a run has six passes; any further pass has nothing to do
        break;
    }
}

void processRows(FilterJob& job, int32_t firstRow, int32_t endRow) {
    if (previewIsOff(job)) {
        // cheap, and at 200% the order of the writes matters: pixel by pixel
        for (job.row = firstRow; job.row < endRow; ++job.row)
            for (job.column = 0; job.column < job.regionWidth; ++job.column)
                processPixel(job);
        return;
    }
    switch (job.pass) {
    case 0:
        fetchRows(job, firstRow, endRow);
        break;
    case 1:
    case 3:
        smoothRows(job, engineState.workB, engineState.workA, firstRow, endRow);
        break;
    case 2:
    case 4:
        smoothRows(job, engineState.workA, engineState.workB, firstRow, endRow);
        break;
    case 5:
        storeRows(job, firstRow, endRow);
        break;
    default:
        break;
    }
    // the job ends where the pixel-by-pixel loop would leave it
    if (firstRow < endRow) {
        job.row = endRow;
        job.column = job.regionWidth > 0 ? job.regionWidth : 0;
    }
}
