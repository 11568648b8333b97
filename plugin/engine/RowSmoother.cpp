#include "RowSmoother.h"

#include "plugin/engine/SmoothPixel.h"

namespace {

void smoothRow(const SmoothingWork& work, RowScratch& scratch, int32_t y) {
    const SmoothingPlan& plan = *work.plan;
    int16_t* target = work.to + static_cast<size_t>(y) * work.width * workChannels;
    for (int32_t x0 = 0; x0 < work.width; x0 += chunkColumns) {
        const int32_t columns = work.width - x0 < chunkColumns ? work.width - x0 : chunkColumns;
        // the kernels work on whole groups; the window has room for the extra columns
        const int32_t grouped = (columns + kernelGroup - 1) / kernelGroup * kernelGroup;
        work.kernels->pairErrors(plan, scratch.window, x0, grouped, scratch.errors.data());
        work.kernels->bestDirections(plan, scratch.errors.data(), grouped, scratch.best.data());
        work.kernels->finishColumns(plan, scratch.window, x0, columns, scratch.best.data(),
                                    target + x0 * workChannels);
    }
}

}  // namespace

void smoothBand(const SmoothingWork& work, RowScratch& scratch, int32_t firstRow, int32_t endRow) {
    scratch.window.reset(work.from, work.width, work.height, work.plan->reach);
    scratch.errors.resize(work.plan->offsets.size() * chunkColumns);
    scratch.best.resize(chunkColumns);
    for (int32_t y = firstRow; y < endRow; ++y) {
        scratch.window.centreOn(y);
        smoothRow(work, scratch, y);
    }
}
