#include "engine/pixels/RowTransfer.h"

#include <cstddef>

#include "engine/pixels/DeepSamples.h"
#include "engine/pipeline/WorkerPoolParts.h"
#include "engine/pixels/PixelStore.h"
#include "engine/pipeline/RollingRows.h"
#include "engine/pipeline/SmoothingRun.h"
#include "engine/pipeline/ThreadShares.h"

namespace {

// Row y at 100% without a selection: each smoothed value straight to its
// place, the transparency plane copied from the source.
void storeRowPlainly(const SmoothingRun& run, int32_t y, const int16_t* work) {
    uint8_t* target = destinationRowAt(run, y);
    // held in locals: a byte store could change the run, as far as the compiler knows
    const int32_t width = run.width;
    const int32_t planes = run.planes;
    if (planes <= 3) {
        for (int32_t i = 0; i < 3 * width; ++i)
            target[i] = toByte(work[i]);
        return;
    }
    const uint8_t* source = sourcePixelAt(run, y, 0);
    for (int32_t x = 0; x < width; ++x, work += 3, target += planes, source += planes) {
        for (int c = 0; c < 3; ++c)
            target[c] = toByte(work[c]);
        target[3] = source[3];
    }
}

}  // namespace

void fetchRow(const SmoothingRun& run, int32_t y, int16_t* target) {
    if (run.sourceSampleBytes == 2) {
        fetchDeepRow(run, y, target);
        return;
    }
    const uint8_t* source = sourcePixelAt(run, y, 0);
    if (run.planes == 3) {
        // the same layout: one plain loop the compiler turns into vector code
        for (int32_t i = 0; i < 3 * run.width; ++i)
            target[i] = static_cast<int16_t>(source[i] * workScale);
        return;
    }
    for (int32_t x = 0; x < run.width; ++x, source += run.planes, target += 3) {
        for (int c = 0; c < 3; ++c)
            target[c] = static_cast<int16_t>(source[c] * workScale);
    }
}

void storeRow(const SmoothingRun& run, int32_t y, const int16_t* work) {
    if (run.sourceSampleBytes == 2 || run.destinationSampleBytes == 2 || run.maskSampleBytes == 2) {
        storeDeepRow(run, y, work);
        return;
    }
    if (run.zoom != 200 && !run.mask) {
        storeRowPlainly(run, y, work);
        return;
    }
    for (int32_t x = 0; x < run.width; ++x, work += 3)
        storeWorkPixel(run, y, x, work);
}

void storeRows(const SmoothingRun& run, const int16_t* values, int32_t rowsHeld, int32_t firstRow, int32_t endRow) {
    if (firstRow >= endRow || run.width < 1)
        return;
    // at 200% neighbouring rows share display pixels, and the later row must win
    const double pixels = static_cast<double>(endRow - firstRow) * run.width;
    RowWorkers* workers = run.zoom == 200 ? nullptr : workersFor(run, pixels);
    const ptrdiff_t rowValues = static_cast<ptrdiff_t>(run.width) * 3;
    inBands(workers, firstRow, endRow, [&](RowBand band, int) {
        for (int32_t y = band.first; y < band.end; ++y)
            storeRow(run, y, values + rollingSlot(y, rowsHeld) * rowValues);
    });
}

void copySourceRows(const SmoothingRun& run, int32_t firstRow, int32_t endRow) {
    // cheap, and at 200% the order of the writes matters: pixel by pixel
    for (int32_t y = firstRow; y < endRow; ++y)
        for (int32_t x = 0; x < run.width; ++x)
            copySourcePixel(run, y, x);
}
