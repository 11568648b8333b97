/*
 * Smooths a band of rows using one thread's RowScratch. smoothBand prepares the scratch when a
 * pass starts at row 0 or the window no longer matches the work and strip; then, for each row, it
 * centres the window, addresses the samples and smooths the row. Each row is done in chunks of
 * columns, each chunk running three kernel steps in a fixed order: pair errors into the scratch's
 * errors, the best direction per column into best, then the finished columns, which read both.
 */
#include "RowSmoother.h"

#include "plugin/engine/RollingRows.h"
#include "plugin/engine/WorkPixel.h"

namespace {

void smoothRow(const SmoothingWork& work, RowScratch& scratch, int32_t y, ColumnStrip strip) {
    const SmoothingPlan& plan = *work.plan;
    // x0 counts from the strip's first column, as the window does
    int16_t* target =
        work.to + (static_cast<size_t>(rollingSlot(y, work.toRows)) * work.width + strip.first) * workChannels;
    const int32_t width = strip.end - strip.first;
    for (int32_t x0 = 0; x0 < width; x0 += chunkColumns) {
        const int32_t columns = width - x0 < chunkColumns ? width - x0 : chunkColumns;
        // the kernels work on whole groups; the window has room for the extra columns
        const int32_t grouped = (columns + kernelGroup - 1) / kernelGroup * kernelGroup;
        work.kernels->pairErrors(plan, scratch.samples, x0, grouped, scratch.errors.data());
        work.kernels->bestDirections(plan, scratch.errors.data(), grouped, scratch.best.data());
        work.kernels->finishColumns(plan, scratch.samples, x0, columns, scratch.best.data(),
                                    target + x0 * workChannels);
    }
}

WindowShape windowShape(const SmoothingWork& work, ColumnStrip strip) {
    return {work.from, work.width, work.height, work.plan->reach, strip.first, strip.end, work.fromRows};
}

}  // namespace

void prepareScratch(const SmoothingWork& work, RowScratch& scratch, ColumnStrip strip) {
    scratch.window.reset(windowShape(work, strip), work.kernels->spreadPixels);
    // Room for one full chunk: one error per plan offset for each column of the chunk.
    scratch.errors.reserveUnkept(work.plan->offsets.size() * chunkColumns);
    scratch.best.reserveUnkept(chunkColumns);
    scratch.samples.pairs.reserve(work.plan->offsets.size());
    scratch.samples.lines.reserve(work.plan->lines.size());
}

void smoothBand(const SmoothingWork& work, RowScratch& scratch, int32_t firstRow, int32_t endRow, ColumnStrip strip) {
    // every pass starts at row 0: rows held from before then are another pass's
    if (firstRow == 0 || !scratch.window.has(windowShape(work, strip)))
        prepareScratch(work, scratch, strip);
    for (int32_t y = firstRow; y < endRow; ++y) {
        scratch.window.centreOn(y);
        addressSamples(*work.plan, scratch.window, scratch.samples);
        smoothRow(work, scratch, y, strip);
    }
}
