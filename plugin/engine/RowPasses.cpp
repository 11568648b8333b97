#include "RowPasses.h"

#include <cstddef>
#include <vector>

#include "plugin/engine/DeepSamples.h"
#include "plugin/engine/EngineThreads.h"
#include "plugin/engine/KernelTable.h"
#include "plugin/engine/PixelStore.h"
#include "plugin/engine/RowSmoother.h"
#include "plugin/engine/SmoothingRun.h"
#include "plugin/engine/ThreadShares.h"

namespace {

void fetchBand(const SmoothingRun& run, RowBand band) {
    for (int32_t y = band.first; y < band.end; ++y)
        fetchRow(run, y, run.workB + static_cast<ptrdiff_t>(y) * run.kernel->width * 3);
}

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

void storeBand(const SmoothingRun& run, RowBand band) {
    for (int32_t y = band.first; y < band.end; ++y)
        storeRow(run, y, run.workB + static_cast<ptrdiff_t>(y) * run.kernel->width * 3);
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

void fetchRows(const SmoothingRun& run, int32_t firstRow, int32_t endRow) {
    if (!run.kernel->dirty)
        return;
    const int32_t rows = endRow - firstRow;
    RowWorkers* helpers = helpersFor(run, static_cast<double>(rows) * run.width);
    inBands(helpers, firstRow, endRow, [&](RowBand band, int) { fetchBand(run, band); });
}

void smoothRows(const SmoothingRun& run, const int16_t* from, int16_t* to, int32_t firstRow, int32_t endRow) {
    if (!run.kernel->dirty || firstRow >= endRow || run.width < 1)
        return;
    const SmoothingPlan& plan = run.kernel->plan();
    const SmoothingWork work = {
        &plan, &rowKernelsFor(run.kernelLevel), from, to, run.kernel->width, run.kernel->height};
    RowWorkers* helpers = helpersFor(run, smoothingReads(run, plan, endRow - firstRow));
    const int threads = helpers ? helpers->threadCount() : 1;
    // without the run's threads, scratch rows last only this call
    std::vector<RowScratch> local(run.threads ? 0 : 1);
    std::vector<RowScratch>& scratch = run.threads ? run.threads->scratch(threads) : local;
    // The threads share a range a band of whole rows each. Strips of columns
    // would let each window keep its rows from range to range, but in a
    // region as narrow as the preview's they measured slower: every thread
    // pays each row's set-up, and the rows' ends where strips meet are
    // written by both.
    if (firstRow == 0) {
        // a pass starts at row 0: rows any window holds are another pass's or
        // an abandoned run's, and a band below the first does not see the start
        for (RowScratch& each : scratch)
            each.window.forget();
    }
    inBands(helpers, firstRow, endRow, [&](RowBand band, int thread) {
        if (band.first < band.end)
            smoothBand(work, scratch[thread], band.first, band.end, {0, run.width});
    });
}

void storeRows(const SmoothingRun& run, int32_t firstRow, int32_t endRow) {
    if (firstRow >= endRow || run.width < 1)
        return;
    // the cached result stays valid from here on, even if the run is cut short
    run.kernel->dirty = 0;
    // at 200% neighbouring rows share display pixels, and the later row must win
    const int32_t rows = endRow - firstRow;
    const double pixels = static_cast<double>(rows) * run.width;
    RowWorkers* helpers = run.zoom == 200 ? nullptr : helpersFor(run, pixels);
    inBands(helpers, firstRow, endRow, [&](RowBand band, int) { storeBand(run, band); });
}
